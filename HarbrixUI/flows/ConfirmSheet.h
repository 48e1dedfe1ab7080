#pragma once

#include "HarbrixUI/flows/CountedConfirm.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace HarbrixUI {

class Backdrop;
class TextBlock;

// The face of a counted confirmation, 380 points wide on the kit's backdrop:
// its title, its explanation (wrapped, never cut), Cancel (Escape) and the
// destructive confirming button (Return, when the confirmation says so).
// Confirming takes the confirmation away before its action runs.
class ConfirmSheet final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sheetWidth = 380;

    ConfirmSheet(const CountedConfirm &confirm, std::function<void()> dismiss, QWidget *parent = nullptr);

    [[nodiscard]] QAbstractButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QAbstractButton *confirmButton() const { return m_confirm; }
    [[nodiscard]] TextBlock *lineText() const { return m_line; }

    // Rounds the corners, for the card laid over a view.
    void setCornerRadius(qreal radius);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    Backdrop *m_backdrop;
    QAbstractButton *m_cancel;
    QAbstractButton *m_confirm;
    TextBlock *m_line;
};

} // namespace HarbrixUI
