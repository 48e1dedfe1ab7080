#pragma once

#include "HarbrixUI/controls/GlassField.h"

#include <QLineEdit>
#include <QPoint>

// The text's place at the field's leading edge, as last painted: 0 while
// the text shows from its start.
inline int shownFrom(HarbrixUI::GlassField *field)
{
    field->grab();
    QLineEdit *editor = field->editor();
    return editor->cursorPositionAt(QPoint(0, editor->height() / 2));
}
