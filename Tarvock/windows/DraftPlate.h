#pragma once

#include <QFuture>
#include <QWidget>

namespace Tarvock {

class AppIconView;
class PlateView;
class TarvockModel;

// The draft's icon: the made app's own icon while the draft keeps it, else
// the icon the draft's choice will give. A picture file dropped on it
// becomes the draft's own icon; anything else dropped changes nothing.
class DraftPlate final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 128;

    explicit DraftPlate(TarvockModel *model, QWidget *parent = nullptr);

    // The made app's icon; none until a draft first keeps one.
    [[nodiscard]] AppIconView *appIcon() const { return m_appIcon; }
    [[nodiscard]] PlateView *plate() const { return m_plate; }
    // The read of the last dropped picture, finished once applied.
    [[nodiscard]] QFuture<void> reading() const { return m_reading; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();

    TarvockModel *m_model;
    AppIconView *m_appIcon = nullptr;
    PlateView *m_plate;
    QFuture<void> m_reading;
};

} // namespace Tarvock
