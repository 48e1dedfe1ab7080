/*
 * Builds one application context, builder, model and updater under a temporary folder, then draws
 * the settings root for each tab in each appearance inside an offscreen backdrop window. Each
 * picture is saved as a PNG at twice the window's size. Every picture gets a fresh window, while
 * the context, model and updater are shared by all four. Drawing stops at the first file that
 * cannot be written, so the later pictures are then missing.
 */
#include "Tarvock/screens/SettingsScreens.h"

#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Env.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/lookup/SiteLookup.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"
#include "SiteAppCore/making/AppBuilder.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/model/Updater.h"
#include "Tarvock/windows/SettingsRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

namespace Tarvock::Screens {

namespace {

// Device pixel ratio of the saved pictures: a 400 x 300 window gives an 800 x 600 image.
constexpr qreal scale = 2;

// Runs exactly four rounds of pending events, each followed by deferred deletes, so the work
// posted by show and resize and any deleteLater calls are handled before the size is read or the
// picture taken. It is a fixed count, not a wait until the queue is empty.
void settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

bool renderSettings(const QDir &folder, QTextStream &err)
{
    // The chosen tab is stored; a state folder of its own keeps it from the user's settings.
    QTemporaryDir root;
    // The state folder lives inside `root`, which QTemporaryDir removes when this function
    // returns, so the stored tab does not outlive the run.
    const HarbrixUI::AppContext context(QStringLiteral("com.quelmerid.harbrix.tarvock"),
                                        HarbrixKit::AccentPair::tarvock(), HarbrixKit::OwnerConfig::main(),
                                        {QStringLiteral("--state-dir"), root.filePath(QStringLiteral("state"))}, true);
    const std::chrono::seconds timeout(1);
    // No signer is passed here (the second argument is nullptr), unlike the builder in the main
    // screens program.
    const SiteAppCore::AppBuilder builder{std::make_shared<SiteAppCore::DiskFiles>(false),
                                          nullptr,
                                          QStringLiteral(TARVOCK_SCREENS_BUNDLE "/Contents/Helpers/Shell.app"),
                                          context.bundleId(),
                                          root.filePath(QStringLiteral("support")),
                                          false,
                                          std::nullopt,
                                          {},
                                          {}};
    TarvockModel model(builder, QDir::homePath() + QStringLiteral("/Applications/Tarvock"),
                       SiteAppCore::SiteLookup(std::make_shared<SiteAppCore::URLSessionFetch>(timeout), timeout),
                       HarbrixUI::MacCalls{}, std::nullopt, root.filePath(QStringLiteral("defaults.ini")));
    model.setGallery(TarvockModel::Gallery{SiteAppCore::GalleryPack{}, root.filePath(QStringLiteral("gallery"))});
    Updater updater(context.config(), [] { return nullptr; });

    const std::pair<HarbrixUI::SettingsTab, QString> tabs[] = {{HarbrixUI::SettingsTab::general, QStringLiteral("general")},
                                                               {HarbrixUI::SettingsTab::about, QStringLiteral("about")}};
    const std::pair<HarbrixUI::Appearance, QString> appearances[] = {{HarbrixUI::Appearance::light, QStringLiteral("light")},
                                                                     {HarbrixUI::Appearance::dark, QStringLiteral("dark")}};
    for (const auto &[tab, tabName] : tabs) {
        for (const auto &[appearance, appearanceName] : appearances) {
            // A new backdrop for each picture, destroyed at the end of the iteration together with
            // the layout and SettingsRoot parented to it, so no tab or appearance carries over.
            HarbrixUI::Backdrop window;
            HarbrixUI::setAppearance(&window, appearance);
            HarbrixUI::setOffscreen(&window, true);
            HarbrixUI::setAccent(&window, HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
            auto *column = new QVBoxLayout(&window);
            auto *settings = new SettingsRoot(context, &model, &updater);
            column->addWidget(settings);
            settings->setTab(tab);
            window.show();
            // Settling before resizing lets the chosen tab lay out, so sizeHint reflects that tab;
            // the second settle lets the new size take effect before rendering.
            settle();
            window.resize(window.sizeHint());
            settle();
            QImage image((QSizeF(window.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            // The transparent fill keeps any area the window does not paint see-through in the
            // PNG.
            image.fill(Qt::transparent);
            window.render(&image);
            // For example settings-about-dark.png.
            const QString path = folder.filePath(QStringLiteral("settings-") + tabName + u'-' + appearanceName + QStringLiteral(".png"));
            if (!image.save(path)) {
                err << "cannot write " << path << "\n";
                return false;
            }
        }
    }
    return true;
}

} // namespace Tarvock::Screens
