#pragma once

#include "HarbrixUI/look/Appearance.h"

class QWidget;

// Sheets of the kit gallery beyond the first, each a shown widget to render:
// a page, or a window its page owns. The page is deleted once drawn.
QWidget *controlsSheet(HarbrixUI::Appearance appearance);
QWidget *noticesSheet(HarbrixUI::Appearance appearance);
// The settings shell in a glass window; the window is what is rendered.
QWidget *settingsSheet(HarbrixUI::Appearance appearance);
// Shortcut fields, the find field and the date and colour fields.
QWidget *pickersSheet(HarbrixUI::Appearance appearance);
// Moving pieces shown as a still frame of their loop, and the task flows.
QWidget *motionSheet(HarbrixUI::Appearance appearance);
QWidget *flowsSheet(HarbrixUI::Appearance appearance);
// A flow shell: the sidebar, a done card and action bars.
QWidget *shellSheet(HarbrixUI::Appearance appearance);
// The tick table, bulk bars, suggestion cards and window pieces.
QWidget *listsSheet(HarbrixUI::Appearance appearance);
// The General and About settings tabs, plain and in the glass shell.
QWidget *settingsTabsSheet(HarbrixUI::Appearance appearance);
QWidget *settingsGlassTabsSheet(HarbrixUI::Appearance appearance);
// The support report sheet: the dialog is rendered, its page owns it.
QWidget *reportSheet(HarbrixUI::Appearance appearance);
// The permission step and the area picker's layer.
QWidget *systemSheet(HarbrixUI::Appearance appearance);
