/*
 * Renders screenshots of the gallery for light and dark appearances. starterSites builds a fixed
 * pack of example sites. Stage makes a throwaway model in a temporary folder, loads the pack and
 * pumps events until every plate is drawn or ten seconds pass. renderGallery draws a MainView
 * offscreen for two screens in each appearance and saves each image as a PNG at twice the view's
 * size. A fresh Stage is built for every image, so no state carries from one shot to the next.
 */
#include "Tarvock/screens/GalleryScreens.h"

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Env.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/lookup/SiteLookup.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/GalleryGrid.h"
#include "Tarvock/windows/GalleryScreen.h"
#include "Tarvock/windows/MainView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

namespace Tarvock::Screens {

namespace {

using SiteAppCore::GalleryPack;

// Device pixel ratio of the saved images: each logical point becomes two pixels on each axis.
constexpr qreal scale = 2;

GalleryPack starterSites()
{
    // The site list: the name is UTF-8 and the other fields Latin-1. Inkwell's long name and line
    // are the ones shown under hover.
    const struct
    {
        const char *id;
        const char *name;
        const char *group;
        const char *line;
    } sites[] = {
        {"quill", "Quill", "ai", "An assistant that writes with you"},
        {"parley", "Parley", "ai", "Ask anything, in plain words"},
        {"ledgerly", "Ledgerly", "work", "Invoices and books for small teams"},
        {"boardroom", "Boardroom", "work", "Meetings, agendas and minutes"},
        {"planwise", "Planwise", "tasks", "Plans and to-dos that keep up with you"},
        {"jotter", "Jotter", "tasks", "Quick notes that sync everywhere"},
        {"kanbanly", "Kanbanly", "tasks", "Boards, cards and lists"},
        {"postbox", "Postbox", "mail", "Mail without the clutter"},
        {"daybook", "Daybook", "mail", "A calendar for the whole week"},
        {"inkwell", "Inkwell Mail", "mail", "Private mail with a long name that keeps going"},
        {"natter", "Natter", "chat", "Group chat for friends and family"},
        {"huddle", "Huddle", "chat", "Team messages and calls"},
        {"murmur", "Murmur", "social", "Short posts from people you follow"},
        {"gather", "Gather", "social", "Events and groups near you"},
        {"tuneful", "Tuneful", "media", "Music, radio and playlists"},
        {"reelhouse", "Reelhouse", "media", "Films and series to stream"},
        {"broadsheet", "Broadsheet", "reading", "The day's news in one place"},
        {"shelfspace", "Shelfspace", "reading", "Save articles to read later"},
        {"forge", "Forge", "code", "Code hosting and reviews"},
        {"sandbox", "Sandbox", "code", "A playground for web code"},
        {"atlas", "Atlas Maps", "travel", "Maps and directions"},
        {"larder", "Larder", "cooking", "Recipes for every day"},
        {"pocketbank", "Pocketbank", "work", "Accounts and payments"},
        {"sketchpad", "Sketchpad", "work", "Whiteboards for teams"},
        {"lexicon", "Lexicon", "reading", "A dictionary and thesaurus"},
        {"trailhead", "Trailhead", "travel", "Walks and hikes nearby"},
        {"podium", "Podium", "media", "Podcasts to follow"},
        {"wiki", "Fernpedia", "reading", "The free encyclopedia of ferns"},
        {"agenda", "Agenda", "tasks", "Today, tomorrow and later"},
        {"canvas", "Canvas Photos", "media", "Your photos, anywhere"},
    };
    GalleryPack pack;
    // The pack and every entry are version 1.
    pack.version = 1;
    for (const auto &site : sites) {
        GalleryPack::Entry entry;
        entry.id = QString::fromLatin1(site.id);
        entry.v = 1;
        entry.name = QString::fromUtf8(site.name);
        entry.group = QString::fromLatin1(site.group);
        entry.address = QStringLiteral("https://") + entry.id + QStringLiteral(".example");
        entry.line = QString::fromUtf8(site.line);
        pack.entries.append(entry);
    }
    return pack;
}

struct Stage
{
    // Every path the model uses lies under this folder, which is removed when the Stage is
    // destroyed.
    QTemporaryDir root;
    std::unique_ptr<TarvockModel> model;

    Stage()
    {
        // The shell app path comes from the TARVOCK_SCREENS_BUNDLE macro supplied at build time.
        const SiteAppCore::AppBuilder builder{std::make_shared<SiteAppCore::DiskFiles>(false),
                                              nullptr,
                                              QStringLiteral(TARVOCK_SCREENS_BUNDLE "/Contents/Helpers/Shell.app"),
                                              QStringLiteral("com.quelmerid.harbrix.tarvock"),
                                              root.filePath(QStringLiteral("support")),
                                              false,
                                              std::nullopt,
                                              {},
                                              {}};
        // Site lookups give up after one second.
        const std::chrono::seconds timeout(1);
        model = std::make_unique<TarvockModel>(
            builder, root.filePath(QStringLiteral("Apps")),
            SiteAppCore::SiteLookup(std::make_shared<SiteAppCore::URLSessionFetch>(timeout), timeout),
            HarbrixUI::MacCalls{}, std::nullopt, root.filePath(QStringLiteral("defaults.ini")));
        // Loads the (empty) app list before the gallery is set.
        model->reload();
        const GalleryPack pack = starterSites();
        model->setGallery(TarvockModel::Gallery{pack, root.filePath(QStringLiteral("gallery"))});
        // The plates are drawn off the GUI thread.
        const QDeadlineTimer deadline(10'000);
        // Events run in 20 ms slices. If the deadline passes first, rendering proceeds with
        // whatever plates exist.
        while (model->galleryPlates().size() < pack.entries.size() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

} // namespace

bool renderGallery(const QDir &folder, QTextStream &err)
{
    // "gallery" switches the model to the gallery screen; "library-gallery" keeps the screen the
    // model starts on.
    const QString screens[] = {QStringLiteral("gallery"), QStringLiteral("library-gallery")};
    const std::pair<HarbrixUI::Appearance, QString> appearances[] = {{HarbrixUI::Appearance::light, QStringLiteral("light")},
                                                                     {HarbrixUI::Appearance::dark, QStringLiteral("dark")}};
    for (const QString &screenName : screens) {
        for (const auto &[appearance, appearanceName] : appearances) {
            // A new Stage, and so a new model and temporary folder, for each of the four images.
            Stage stage;
            MainView view(stage.model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
            view.setScreenMaker(TarvockModel::Screen::gallery, [](TarvockModel *model) { return new GalleryScreen(model); });
            HarbrixUI::setAppearance(&view, appearance);
            HarbrixUI::setOffscreen(&view, true);
            if (screenName == u"gallery") {
                stage.model->setScreen(TarvockModel::Screen::gallery);
                // The pointer rests on one site, so the line describes it.
                stage.model->setGalleryHover(QStringLiteral("inkwell"));
            }
            view.show();
            // One pass of the event loop lets the shown view lay itself out before it is drawn.
            QCoreApplication::processEvents();
            // Files are named screen-appearance, such as "gallery-dark.png".
            const QString path = folder.filePath(screenName + QLatin1Char('-') + appearanceName + QStringLiteral(".png"));
            // A view of 800 by 600 gives a 1600 by 1200 image. The pixel ratio set below makes the
            // view paint at its logical size.
            QImage image((QSizeF(view.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            // Areas the view does not paint stay transparent.
            image.fill(Qt::transparent);
            view.render(&image);
            // The first failed save stops everything and returns false; images already saved stay
            // on disk.
            if (!image.save(path)) {
                err << "cannot write " << path << "\n";
                return false;
            }
        }
    }
    return true;
}

} // namespace Tarvock::Screens
