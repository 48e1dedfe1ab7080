// The screens program: draws the application's main window screens in the
// light and the dark appearance into PNG files, so they can be reviewed
// without running the application.
//
//     TarvockScreens <output folder>

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Env.h"
#include "Platform/Bundle.h"
#include "Platform/PropertyList.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/lookup/SiteLookup.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/making/IconMaker.h"
#include "SiteAppCore/record/AppSpec.h"
#include "SiteAppCore/record/MadeBy.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/screens/GalleryScreens.h"
#include "Tarvock/screens/ProblemScreens.h"
#include "Tarvock/screens/SettingsScreens.h"
#include "Tarvock/windows/AppIconView.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/OptionsView.h"
#include "Tarvock/windows/PlateView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

using namespace Tarvock;
using HarbrixUI::Appearance;

namespace {

// Device pixel ratio of every picture; a widget 700 points wide is saved 1400 pixels wide.
constexpr qreal scale = 2;
// Written into each sample's MadeBy record and passed to the builder, so the model treats the
// samples as apps it made itself; it is also the prefix of every sample's bundle identifier.
const QString maker = QStringLiteral("com.quelmerid.harbrix.tarvock");

// The version of the template the application ships, which an app made
// today carries.
QString shippedShell()
{
    // When the Info.plist cannot be read, this returns an empty string, and samples then carry an
    // empty template version.
    const auto info = Platform::PropertyList::readDictionary(
        QStringLiteral(TARVOCK_SCREENS_BUNDLE "/Contents/Helpers/Shell.app/Contents/Info.plist"));
    return info ? info->value(QStringLiteral("TarvockShellVersion")).toString() : QString();
}

// One app for the library. `shell` defaults to the shipped template's version, `icon` false leaves
// AppIcon.icns unwritten, and a non-empty `starter` ties the app to a gallery entry of that id.
struct Sample
{
    QString name;
    QString address;
    QString shell = shippedShell();
    bool icon = true;
    QString starter;
};

// Creates the parent folders first. A file that cannot be opened is skipped without any report, so
// a broken sample shows up only in the pictures.
void write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

// For example, id "mail" gives maker followed by ".app.mail".
QString bundleIdOf(const QString &id)
{
    return maker + QStringLiteral(".app.") + id;
}

// A made app as the builder leaves it: its Info.plist, settings and icon.
void addApp(const QString &folder, const Sample &sample)
{
    // The id is the name lowercased with spaces dropped: "Mail for Work" would give "mailforwork".
    const QString id = sample.name.toLower().remove(QLatin1Char(' '));
    const QString bundle = folder + u'/' + sample.name + QStringLiteral(".app");
    const QVariantMap madeBy{{SiteAppCore::MadeBy::makerKey(), maker},
                             {QStringLiteral("id"), id},
                             {QStringLiteral("shell"), sample.shell}};
    const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), bundleIdOf(id)},
                           {QStringLiteral("CFBundleExecutable"), QStringLiteral("Shell")},
                           {QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon")},
                           {SiteAppCore::MadeBy::key(), madeBy}};
    write(bundle + QStringLiteral("/Contents/Info.plist"), Platform::PropertyList::toXml(info));
    SiteAppCore::AppSpec spec(id, sample.name, sample.address);
    spec.starter = sample.starter;
    // Version 0 when there is no starter and 1 when there is one. The News sample is therefore
    // behind the version 2 entry that fillLibrary's gallery pack offers.
    spec.starterVersion = sample.starter.isEmpty() ? 0 : 1;
    write(bundle + QStringLiteral("/Contents/Resources/seed.json"), *spec.toJson());
    if (sample.icon) {
        // An icon that cannot be made still leaves an empty AppIcon.icns file rather than no file.
        const auto icns = SiteAppCore::IconMaker::icns(SiteAppCore::IconChoice::letterIcon(QUrl(sample.address), sample.name));
        write(bundle + QStringLiteral("/Contents/Resources/AppIcon.icns"), icns.value_or(QByteArray()));
    }
}

// Owns a temporary root that holds the apps folder, support, gallery and defaults file, and the
// model built over them. `root` is declared before `apps` so `apps` can be initialised from it.
// Everything is removed when the stage is destroyed; main makes a new stage for every picture.
struct Stage
{
    QTemporaryDir root;
    QString apps = root.filePath(QStringLiteral("Apps"));
    std::unique_ptr<TarvockModel> model;

    Stage()
    {
        // Unlike the settings screens' builder, this one has a Codesign signer.
        const SiteAppCore::AppBuilder builder{std::make_shared<SiteAppCore::DiskFiles>(false),
                                              std::make_shared<SiteAppCore::Codesign>(),
                                              QStringLiteral(TARVOCK_SCREENS_BUNDLE "/Contents/Helpers/Shell.app"),
                                              maker,
                                              root.filePath(QStringLiteral("support")),
                                              false,
                                              std::nullopt,
                                              {},
                                              {}};
        const std::chrono::seconds timeout(1);
        model = std::make_unique<TarvockModel>(
            builder, apps, SiteAppCore::SiteLookup(std::make_shared<SiteAppCore::URLSessionFetch>(timeout), timeout),
            HarbrixUI::MacCalls{}, std::nullopt, root.filePath(QStringLiteral("defaults.ini")));
    }
};

// Ten apps: plain, running, made from an older template, with a newer
// gallery fix, and one whose icon is missing.
void fillLibrary(Stage &stage)
{
    // Mail and Notes carry template version "0", an older template. News names the starter "news",
    // which the pack below offers at a newer version. Tasks is written without an icon.
    const Sample samples[] = {
        {QStringLiteral("Calendar"), QStringLiteral("https://calendar.example.com/week")},
        {QStringLiteral("Chat"), QStringLiteral("https://chat.example.org")},
        {QStringLiteral("Docs"), QStringLiteral("https://docs.example.com/")},
        {QStringLiteral("Fernpedia"), QStringLiteral("https://fernpedia.example")},
        {QStringLiteral("Mail"), QStringLiteral("https://www.mail.example/inbox"), QStringLiteral("0")},
        {QStringLiteral("Music"), QStringLiteral("https://music.example.net/library/playlists/favourites-of-the-year")},
        {QStringLiteral("News"), QStringLiteral("https://news.example"), shippedShell(), true, QStringLiteral("news")},
        {QStringLiteral("Notes"), QStringLiteral("https://notes.example.com"), QStringLiteral("0")},
        {QStringLiteral("Tasks"), QStringLiteral("https://tasks.example.com"), shippedShell(), false},
        {QStringLiteral("Weather"), QStringLiteral("https://weather.example")},
    };
    for (const Sample &sample : samples)
        addApp(stage.apps, sample);
    // Must follow the addApp calls: the model only knows the bundles after reload reads the apps
    // folder.
    stage.model->reload();
    SiteAppCore::GalleryPack pack;
    SiteAppCore::GalleryPack::Entry news;
    news.id = QStringLiteral("news");
    news.v = 2;
    news.name = QStringLiteral("News");
    news.group = QStringLiteral("reading");
    news.address = QStringLiteral("https://news.example");
    news.line = QStringLiteral("News");
    // The entry is not shown as a gallery tile; it is there only so News has a newer version to
    // update to.
    news.show = false;
    pack.entries = {news};
    stage.model->setGallery(TarvockModel::Gallery{pack, stage.root.filePath(QStringLiteral("gallery"))});
    // Chat and Notes are marked running, so Notes is both outdated and running; the running flag
    // is set after reload and setGallery.
    stage.model->runningChanged(bundleIdOf(QStringLiteral("chat")), std::nullopt, true);
    stage.model->runningChanged(bundleIdOf(QStringLiteral("notes")), std::nullopt, true);
}

// The library after an update of all apps: the outdated app and the one
// with a fix updated, the running one left out and named in the foot.
void updatedLibrary(Stage &stage)
{
    fillLibrary(stage);
    // Spins the event loop in 20 ms slices until the update finishes or 60 seconds pass. On
    // timeout the picture shows whatever state the update has reached.
    const QFuture<void> run = stage.model->updateAll();
    const QDeadlineTimer deadline(60000);
    while (!run.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Lets the icons and plates loaded off the GUI thread come in.
void settle(QWidget *root)
{
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        bool waiting = false;
        for (const AppIconView *icon : root->findChildren<AppIconView *>())
            waiting = waiting || (icon->isVisibleTo(root) && icon->shown().isNull());
        for (const PlateView *plate : root->findChildren<PlateView *>())
            waiting = waiting || (plate->isVisibleTo(root) && plate->icon() && plate->drawn().isNull());
        if (!waiting)
            return;
    }
}

// Draws the widget at twice its size onto a transparent image; the result reports only whether the
// PNG was saved.
bool render(QWidget *widget, const QString &path)
{
    QImage image((QSizeF(widget->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image.save(path);
}

using Setup = void (*)(Stage &);

// A reload over the empty apps folder gives the first-run library.
void emptyLibrary(Stage &stage)
{
    stage.model->reload();
}

void askClear(Stage &stage)
{
    fillLibrary(stage);
    // The second app in the model's listing order.
    const SiteAppCore::MadeApp app = stage.model->apps().at(1);
    stage.model->setAsking(TarvockModel::Ask{TarvockModel::Ask::Kind::clear, app, 48'300'000});
}

// A made app the desktop would not open.
void openNotice(Stage &stage)
{
    fillLibrary(stage);
    stage.model->setNotice(
        TarvockModel::couldntOpen(QStringLiteral("Mail"), QDir::homePath() + QStringLiteral("/Applications/Tarvock/Mail.app")));
}

void askTrash(Stage &stage)
{
    fillLibrary(stage);
    // The fifth app in the model's listing order; the trash question is asked with its logins kept
    // and a size of 0.
    const SiteAppCore::MadeApp app = stage.model->apps().at(4);
    stage.model->setTrashLogins(false);
    stage.model->setAsking(TarvockModel::Ask{TarvockModel::Ask::Kind::trash, app, 0});
}

// The options screen on `tab` for an edited app made from template `shell`,
// or a new app made from its settings, the draft changed by `change`.
void optionsOf(Stage &stage, OptionsTab tab, bool asNew, const std::function<void(TarvockModel::Draft &)> &change,
               const QString &shell = shippedShell())
{
    // The stage is fresh, so this Mail sample is the only app and apps().first() is always it.
    addApp(stage.apps, {QStringLiteral("Mail"), QStringLiteral("https://mail.example.com/inbox"), shell});
    stage.model->reload();
    // A new app is drafted as a duplicate of Mail's settings; otherwise Mail itself is opened for
    // editing.
    if (asNew)
        stage.model->duplicate(stage.model->apps().first());
    else
        stage.model->beginEditing(stage.model->apps().first());
    // Applied to the draft that duplicate or beginEditing just opened, before the options tab and
    // screen are chosen.
    stage.model->modifyDraft(change);
    stage.model->setOptionsTab(tab);
    stage.model->setScreen(TarvockModel::Screen::options);
}

void windowOptions(Stage &stage)
{
    optionsOf(stage, OptionsTab::window, false, [](TarvockModel::Draft &draft) {
        draft.customSize = true;
        draft.spec.width = 1320;
        draft.spec.height = 860;
        draft.spec.navigationButtons = true;
    });
}

void pageOptions(Stage &stage)
{
    optionsOf(stage, OptionsTab::page, true, [](TarvockModel::Draft &draft) {
        draft.spec.zoom = 1.1;
        draft.customAgent = true;
        draft.spec.userAgent = QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) Example/1.0");
        draft.spec.script = QStringLiteral("document.title = document.title.replace(/^\\(\\d+\\) /, '');");
    });
}

void linkDraft(TarvockModel::Draft &draft)
{
    draft.spec.keptSites = {QStringLiteral("login.example.com"), QStringLiteral("cdn.example.net")};
    draft.spec.downloadsFolder = QStringLiteral("/home/someone/Mail Attachments");
}

void linkOptions(Stage &stage)
{
    optionsOf(stage, OptionsTab::links, false, linkDraft);
}

// A new app: made from the shipped template, only the router stands in the
// way of its claim.
void newLinkOptions(Stage &stage)
{
    optionsOf(stage, OptionsTab::links, true, linkDraft);
}

// An app of a template older than link claims: its claim switch is blocked.
void oldLinkOptions(Stage &stage)
{
    optionsOf(stage, OptionsTab::links, false, linkDraft, QStringLiteral("1"));
}

void shortcutOptions(Stage &stage)
{
    optionsOf(stage, OptionsTab::shortcut, false, [](TarvockModel::Draft &draft) {
        draft.spec.livesIn = SiteAppCore::AppSpec::Home::menuBar;
        draft.spec.shortcut = SiteAppCore::AppSpec::GlobalKey{46, 0x1000 | 0x800};
        draft.spec.startHidden = true;
    });
}

// A new app from a typed address, after its look-up found the name.
void newApp(Stage &stage)
{
    fillLibrary(stage);
    // Starts from a copy of the fourth app in listing order, then gives the draft a typed address
    // and a letter icon. keepsIconOf is cleared after that icon is set.
    stage.model->duplicate(stage.model->apps().at(3));
    stage.model->modifyDraft([](TarvockModel::Draft &draft) {
        draft.spec.name = QStringLiteral("Fernpedia");
        draft.typed = QStringLiteral("fernpedia.example");
        draft.icon = SiteAppCore::IconChoice::letterIcon(QUrl(QStringLiteral("https://fernpedia.example")), draft.spec.name);
        draft.keepsIconOf.reset();
    });
}

// A look-up that found no page, and an address that is none.
void newAppProblem(Stage &stage)
{
    newApp(stage);
    // The problem is set on the draft first; then an address containing a space is typed and
    // looked up, so the form shows both problems.
    stage.model->modifyDraft([](TarvockModel::Draft &draft) { draft.problem = SiteAppCore::LookupProblem::notFound; });
    stage.model->addressTyped(QStringLiteral("fern pedia"));
    stage.model->lookUpTypedAddress();
}

void editApp(Stage &stage)
{
    fillLibrary(stage);
    stage.model->beginEditing(stage.model->apps().at(4));
    // The new name makes the draft differ from the saved app.
    stage.model->nameEdited(QStringLiteral("Mail for Work"));
}

void editProblem(Stage &stage)
{
    editApp(stage);
    stage.model->modifyDraft([](TarvockModel::Draft &draft) { draft.problem = SiteAppCore::LookupProblem::noAnswer; });
    stage.model->addressTyped(QStringLiteral("www mail"));
    stage.model->lookUpTypedAddress();
}

} // namespace

int main(int argc, char **argv)
{
    // Chooses the offscreen platform unless the caller set one, so the pictures can be drawn
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set before QApplication exists, so bundle paths resolve to TARVOCK_SCREENS_BUNDLE.
    Platform::Bundle::setMainPathForTests(QStringLiteral(TARVOCK_SCREENS_BUNDLE));
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    // Exit code 2 means wrong usage; 1 means the folder or a file could not be written.
    if (arguments.size() != 2) {
        err << "usage: TarvockScreens <output folder>\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    // mkpath(".") creates the output folder itself along with its parents, and also succeeds when
    // the folder already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "cannot make " << folder.path() << "\n";
        return 1;
    }
    // Each entry gives two files, one per appearance, for example options-links-old-dark.png.
    const std::pair<Setup, QString> screens[] = {{emptyLibrary, QStringLiteral("library-first-run")},
                                                 {fillLibrary, QStringLiteral("library-apps")},
                                                 {updatedLibrary, QStringLiteral("library-updated")},
                                                 {openNotice, QStringLiteral("library-notice")},
                                                 {askClear, QStringLiteral("card-clear")},
                                                 {askTrash, QStringLiteral("card-trash")},
                                                 {newApp, QStringLiteral("new-app")},
                                                 {newAppProblem, QStringLiteral("new-app-problem")},
                                                 {editApp, QStringLiteral("edit")},
                                                 {editProblem, QStringLiteral("edit-problem")},
                                                 {windowOptions, QStringLiteral("options-window")},
                                                 {pageOptions, QStringLiteral("options-page")},
                                                 {linkOptions, QStringLiteral("options-links")},
                                                 {newLinkOptions, QStringLiteral("options-links-new")},
                                                 {oldLinkOptions, QStringLiteral("options-links-old")},
                                                 {shortcutOptions, QStringLiteral("options-shortcut")}};
    const std::pair<Appearance, QString> appearances[] = {{Appearance::light, QStringLiteral("light")},
                                                          {Appearance::dark, QStringLiteral("dark")}};
    for (const auto &[setup, screenName] : screens) {
        for (const auto &[appearance, appearanceName] : appearances) {
            // A fresh stage per picture: its temporary folder and model are destroyed when the
            // iteration ends, so no setup leaks into the next screen.
            Stage stage;
            setup(stage);
            MainView view(stage.model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
            // These screens are given their makers here, after the stage's setup has already
            // chosen the model's screen.
            view.setScreenMaker(TarvockModel::Screen::newApp, [](TarvockModel *model) { return new NewAppView(model); });
            view.setScreenMaker(TarvockModel::Screen::edit, [](TarvockModel *model) { return new EditView(model); });
            // Drawn as on a computer ready for passkeys.
            view.setScreenMaker(TarvockModel::Screen::options,
                                [](TarvockModel *model) { return new OptionsView(model, [] { return true; }); });
            HarbrixUI::setAppearance(&view, appearance);
            HarbrixUI::setOffscreen(&view, true);
            view.show();
            // Waits for icons and plates loaded off the GUI thread, for at most five seconds.
            settle(&view);
            const QString path = folder.filePath(screenName + QLatin1Char('-') + appearanceName + QStringLiteral(".png"));
            if (!render(&view, path)) {
                err << "cannot write " << path << "\n";
                return 1;
            }
            // A tab longer than the screen is drawn once more, scrolled to its end.
            const auto *options = qobject_cast<OptionsView *>(view.currentScreen());
            QScrollBar *bar = options ? options->scrollArea()->verticalScrollBar() : nullptr;
            if (bar && bar->maximum() > 0) {
                // The picture is rendered straight after setValue, without another settle.
                bar->setValue(bar->maximum());
                const QString end = folder.filePath(screenName + QStringLiteral("-end-") + appearanceName + QStringLiteral(".png"));
                if (!render(&view, end)) {
                    err << "cannot write " << end << "\n";
                    return 1;
                }
            }
        }
    }
    // The settings, gallery and browse-problem pictures are drawn in that order, and && stops at
    // the first failure, so the later ones are skipped. The exit code is 0 only when all three
    // succeed.
    return Screens::renderSettings(folder, err) && Screens::renderGallery(folder, err)
                   && Screens::renderBrowseProblem(folder, err)
               ? 0
               : 1;
}
