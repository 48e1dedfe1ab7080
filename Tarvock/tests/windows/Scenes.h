#pragma once

#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/model/Updater.h"
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/SettingsWindow.h"

#include "MadeAppsFolder.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>

class QAbstractButton;

namespace Tarvock::Testing {

// One fresh application state: the model over a folder of made apps, the
// main window with every screen, and what the buttons and keys did.
struct Stage
{
    Stage();
    ~Stage();

    void hear(QWidget *screen);

    // The main window, shown and active on the model's screen.
    QWidget *showMain();

    template<typename Screen>
    Screen *screen() const
    {
        return qobject_cast<Screen *>(main->currentScreen());
    }

    const SiteAppCore::MadeApp &mail() const { return model->apps().first(); }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    HarbrixUI::MacCalls calls;
    QStringList effects;
    std::unique_ptr<TarvockModel> model;
    std::unique_ptr<MainView> main;
    HarbrixUI::AppContext context{QStringLiteral("com.quelmerid.harbrix.tarvock"), HarbrixKit::AccentPair::tarvock(),
                                  HarbrixKit::OwnerConfig(), {}, false};
    Updater idle{HarbrixKit::OwnerConfig(), [] { return nullptr; }};
    std::unique_ptr<SettingsWindow> settings;
    std::unique_ptr<QWidget> owner;
};

// A control Tab must reach, and what shows that Return on it did its work.
struct Act
{
    QWidget *control;
    std::function<bool()> done;
};

// Where a scene puts the keys: the window typed into, the control Tab
// starts from, and the button Return presses from a control that hands it on.
struct Opened
{
    QWidget *window = nullptr;
    QWidget *start = nullptr;
    std::function<QAbstractButton *()> byDefault;
    QString defaultDoes; // what the default button leaves in the stage's effects
    QList<Act> acts;
};

struct Scene
{
    const char *name;
    std::function<Opened(Stage &)> open;
};

// Every screen, card, sheet and window of the application, with the states
// in which some of their controls only show.
[[nodiscard]] std::span<const Scene> scenes();

[[nodiscard]] QString describe(const QWidget *widget);

// The focus once `ready` holds.
QWidget *settledFocus(const std::function<bool()> &ready);

// The controls Tab visits from `start`, round to it again.
[[nodiscard]] QList<QWidget *> tabStops(QWidget *window, QWidget *start);

} // namespace Tarvock::Testing
