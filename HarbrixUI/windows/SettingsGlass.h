#pragma once

class QWidget;

namespace HarbrixUI {

// True where the content sits in the glass settings shell: a settings tab
// built for both layouts then lays its rows out in settings cards. False
// unless set.
[[nodiscard]] bool isSettingsGlass(const QWidget *widget);
void setSettingsGlass(QWidget *widget, bool glass);

} // namespace HarbrixUI
