#pragma once

#include <QWidget>

class QAbstractButton;

namespace HarbrixUI {
class GlassField;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class GalleryGrid;
class TarvockModel;

// The screen for starting an app from a starter site: the search field,
// which has the keyboard focus each time the screen shows, the gallery grid
// under it and Back, which Escape presses too.
class GalleryScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryScreen(TarvockModel *model, QWidget *parent = nullptr);

    [[nodiscard]] HarbrixUI::GlassField *field() const { return m_field; }
    [[nodiscard]] HarbrixUI::TextBlock *problemLine() const { return m_problem; }
    [[nodiscard]] GalleryGrid *grid() const { return m_grid; }
    [[nodiscard]] QAbstractButton *backButton() const { return m_back; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followField();

    TarvockModel *m_model;
    HarbrixUI::GlassField *m_field;
    HarbrixUI::TextBlock *m_problem;
    GalleryGrid *m_grid;
    QAbstractButton *m_back;
};

} // namespace Tarvock
