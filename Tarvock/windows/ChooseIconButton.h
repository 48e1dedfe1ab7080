#pragma once

#include <QFuture>
#include <QWidget>

class QAbstractButton;

namespace Tarvock {

class TarvockModel;

// "Choose Icon", and "Use the Site's Icon" while the model offers it.
class ChooseIconButton final : public QWidget
{
    Q_OBJECT

public:
    explicit ChooseIconButton(TarvockModel *model, QWidget *parent = nullptr);

    [[nodiscard]] QAbstractButton *chooseButton() const { return m_choose; }
    [[nodiscard]] QAbstractButton *siteIconButton() const { return m_siteIcon; }
    // The read of the last chosen picture, finished once applied.
    [[nodiscard]] QFuture<void> reading() const { return m_reading; }

private:
    void choose();
    void follow();

    TarvockModel *m_model;
    QAbstractButton *m_choose;
    QAbstractButton *m_siteIcon;
    QFuture<void> m_reading;
};

} // namespace Tarvock
