#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace HarbrixUI {

class TextBlock;

// The undo line's card: a turn-back arrow, the sentence (two lines at most)
// and an Undo button on a rounded window-coloured card, at most 420 points
// wide. One element for assistive technologies, its parts inside.
class UndoLineView final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr int maximumWidth = 420;

    UndoLineView(const QString &text, std::function<void()> undo, QWidget *parent = nullptr);

    [[nodiscard]] TextBlock *text() const { return m_text; }
    [[nodiscard]] QAbstractButton *undoButton() const { return m_undo; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    [[nodiscard]] QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextBlock *m_text;
    QAbstractButton *m_undo;
};

} // namespace HarbrixUI
