#pragma once

#include "HarbrixUI/frame/MacCalls.h"
#include "Tarvock/model/Responsiveness.h"
#include "Tarvock/model/TarvockModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace HarbrixUI {
class AppContext;
}

namespace Platform {
class DistributedObserver;
}

namespace Tarvock {

class SettingsWindow;
class Updater;

// The application's start-up and what the system hands it later: it builds
// the one app context, makes the model on first use, runs the launch
// sequence, takes edit requests from made apps, opens web addresses in
// private browse windows and probes responsiveness whenever the application
// comes to the front.
// Tells the user, in a window of its own, that browse windows cannot open.
void tellBrowseProblem(const QString &problem);

class AppDelegate : public QObject
{
    Q_OBJECT

public:
    // What start-up reaches beyond this object; tests pass recording ones.
    struct Services
    {
        std::function<void()> startUpdates;
        std::function<void()> syncAgentRegistration;
        std::function<TarvockModel *(QObject *parent)> makeModel;
        // Starts the pack checks; the action runs when a new gallery arrived.
        std::function<void(std::function<void()> onGallery)> startFilterChecks;
        std::function<std::optional<TarvockModel::Gallery>()> currentGallery;
        // Opens one private browse window.
        std::function<void(const QUrl &)> browse;
        // Brings the application to the front.
        std::function<void()> activate;
        // The update driver the settings show; none leaves them not set up.
        std::function<Updater *()> updater;
        HarbrixUI::MacCalls calls;

        [[nodiscard]] static Services live();
    };

    static inline const QString fallbackBundleId = QStringLiteral("com.quelmerid.harbrix.tarvock");

    AppDelegate(const QStringList &arguments, Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    [[nodiscard]] HarbrixUI::AppContext &context() const { return *m_context; }
    // Made on first use; the same object afterwards.
    [[nodiscard]] TarvockModel &model();
    [[nodiscard]] bool hasModel() const { return m_model != nullptr; }

    // The launch sequence, once.
    void finishLaunching();
    void watchEditRequests();
    void editFromNotification(const QString &bundleId);
    // One private browse window per http or https address; others are skipped.
    void openBrowseWindows(const QList<QUrl> &urls);
    // What a later start of the application handed over.
    void openedAgain(const QStringList &arguments);
    // The web addresses among launch arguments: every argument that is no
    // option and not the app named by the first "--edit".
    [[nodiscard]] static QList<QUrl> addressesIn(const QStringList &arguments);
    void becameActive();
    // Menu commands.
    void newFromSite();
    void showAcknowledgements();
    // Opens the settings window, or brings the open one to the front.
    void showSettings();
    [[nodiscard]] SettingsWindow *settingsWindow() const;

private:
    static void removeStaleStaging(const TarvockModel &made);

    QStringList m_arguments;
    Services m_services;
    std::unique_ptr<HarbrixUI::AppContext> m_context;
    TarvockModel *m_model = nullptr;
    Platform::DistributedObserver *m_editObserver = nullptr;
    QPointer<SettingsWindow> m_settings;
    ResponsivenessProbes m_probes;
};

} // namespace Tarvock
