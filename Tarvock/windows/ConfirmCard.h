#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "Tarvock/model/TarvockModel.h"

#include <QWidget>

class QAbstractButton;

namespace HarbrixUI {
class TextBlock;
class TickBoxStyle;
} // namespace HarbrixUI

namespace Tarvock {

// The question before clearing an app's website data or moving it to the
// Trash, on a dimmed area over the whole window that takes every click.
// Cancel (Escape) drops the question; the confirming button (Return) hands
// it on through confirmed(). Its only other write is the model's
// trashLogins, through the Trash question's tick box.
class ConfirmCard final : public QWidget, public HarbrixUI::AccessibleControl
{
    Q_OBJECT

public:
    static constexpr int cardWidth = 400;
    static constexpr qreal cornerRadius = 18;

    ConfirmCard(TarvockModel *model, const TarvockModel::Ask &ask, QWidget *parent = nullptr);

    [[nodiscard]] const TarvockModel::Ask &ask() const { return m_ask; }
    // The size text of the question's website data; zero is written "0".
    [[nodiscard]] static QString sizeText(qint64 bytes);

    [[nodiscard]] QWidget *card() const { return m_card; }
    [[nodiscard]] HarbrixUI::TextBlock *title() const { return m_title; }
    [[nodiscard]] HarbrixUI::TextBlock *detail() const { return m_detail; }
    [[nodiscard]] HarbrixUI::TextBlock *quitsLine() const { return m_quits; }
    // Only on the Trash question.
    [[nodiscard]] HarbrixUI::TickBoxStyle *loginsBox() const { return m_logins; }
    [[nodiscard]] QAbstractButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QAbstractButton *confirmButton() const { return m_confirm; }

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }
    [[nodiscard]] QString accessibleLabel() const override;

signals:
    void confirmed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void follow();
    void place();

    TarvockModel *m_model;
    TarvockModel::Ask m_ask;
    QWidget *m_card;
    QWidget *m_ground;
    HarbrixUI::TextBlock *m_title;
    HarbrixUI::TextBlock *m_detail;
    HarbrixUI::TextBlock *m_quits;
    HarbrixUI::TickBoxStyle *m_logins = nullptr;
    QAbstractButton *m_cancel;
    QAbstractButton *m_confirm;
};

} // namespace Tarvock
