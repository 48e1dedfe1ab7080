#pragma once

#include <QWidget>

namespace HarbrixUI {
class AppContext;
}

namespace Tarvock {

class SettingsRoot;
class TarvockModel;
class Updater;

// The settings window: the application's settings on the kit's backdrop,
// sized to the tab on show and titled by it, wholly on the screen whatever
// its size. Escape closes it.
class SettingsWindow final : public QWidget
{
    Q_OBJECT

public:
    // The context, model and driver must outlive the window.
    SettingsWindow(const HarbrixUI::AppContext &context, TarvockModel *model, Updater *updater,
                   QWidget *parent = nullptr);

    [[nodiscard]] SettingsRoot *root() const { return m_root; }

private:
    void followTab();

    SettingsRoot *m_root;
};

} // namespace Tarvock
