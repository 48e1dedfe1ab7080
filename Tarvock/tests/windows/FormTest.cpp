/*
 * Tests of the app form, for a new app and for an edit, each run against a TarvockModel over a
 * MadeAppsFolder that starts with one app, Mail. The FormTest fixture replaces the platform's open
 * panel and URL opening with lambdas: each ask is recorded in `asks` and answered with whatever
 * `answer` holds, so a test sets `answer` before it clicks Choose Icon. Picture reading is tested
 * through IconPicture itself and through the form's button, drops, and QPromises whose finishing
 * order the test controls. The other tests show a DraftForm or a whole MainView and check layout,
 * focus, the tab cycle and which buttons rest while the model makes or saves. The helpers at the
 * top build picture bytes, send drag-and-drop events, and record windows that show on their own.
 */
#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/DangerIconLabel.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/windows/RowTitle.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppIconView.h"
#include "Tarvock/windows/AppPlace.h"
#include "Tarvock/windows/ChooseIconButton.h"
#include "Tarvock/windows/DraftFoot.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/DraftPlate.h"
#include "Tarvock/windows/GalleryCell.h"
#include "Tarvock/windows/GalleryGrid.h"
#include "Tarvock/windows/GalleryScreen.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/OptionsView.h"
#include "Tarvock/windows/AppRow.h"
#include "Tarvock/windows/ClaimSwitch.h"
#include "Tarvock/windows/IconPicture.h"
#include "Tarvock/windows/LibraryFoot.h"
#include "Tarvock/windows/LinkOptions.h"
#include "Tarvock/windows/MakeProblem.h"
#include "Tarvock/windows/NameAndAddress.h"
#include "Tarvock/windows/PlateView.h"

#include "HarbrixKit/tests/TemporaryUserFolders.h"
#include "HarbrixUI/tests/ShownFrom.h"
#include "MadeAppsFolder.h"
#include "Settled.h"
#include "TabCycle.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPromise>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

using namespace Tarvock;
using namespace Tarvock::Testing;
using SiteAppCore::AppSpec;
using SiteAppCore::IconChoice;
namespace Words = SiteAppCore::TarvockWords;

namespace {

// Encodes a 64 by 64 image filled with one colour, in memory through a QBuffer. Different colours
// give different bytes, so a test can tell which picture landed by comparing bytes. The format
// name picks Qt's image writer: "BMP" feeds claimsHugeBmp and "JPEG" the JPEG case.
QByteArray pictureBytes(QColor color, const char *format = "PNG")
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A BMP whose header claims far more pixels than any icon needs.
QByteArray claimsHugeBmp()
{
    // In a BMP the info header follows the 14-byte file header, so the 32-bit little-endian width
    // sits at offset 18 and the height at 22. Only these two fields change; the pixel data stays
    // that of the 64 by 64 image.
    QByteArray bytes = pictureBytes(Qt::red, "BMP");
    // 60000 is 0x0000EA60, so each field receives the bytes 0x60, 0xEA, 0, 0, lowest first. Width
    // times height is then 3.6 billion pixels, the "billions of pixels" case below.
    const qint32 side = 60000;
    for (int at : {18, 22}) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((side >> (8 * i)) & 0xff);
    }
    return bytes;
}

// Processes events while polling the condition for up to 20 seconds. It returns false on timeout,
// which is why callers wrap it in ASSERT_TRUE or EXPECT_TRUE.
bool eventually(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 20000);
}

// A drag that enters the target and is let go over it; false when the
// target turned the drag away on entering.
bool drop(QWidget *target, const QList<QUrl> &urls)
{
    // The mime data lives on the stack, and both events point at it. sendEvent delivers them
    // synchronously, so the data outlives every use.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Only a target that accepted the enter event is sent the drop, as with a real drag. This
    // return value is what the "not a file" case in the drop test checks.
    if (!enter.isAccepted())
        return false;
    // The result says nothing of whether the drop itself was accepted. Tests see the outcome only
    // through the model's draft after the plate's reading settles.
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return true;
}

// The windows other than `main` that show while this is alive.
class StrayWindows final : public QObject
{
public:
    // Installs the filter on the whole application, so every object's Show event passes through
    // eventFilter while this object lives.
    explicit StrayWindows(const QWidget *main)
        : m_main(main)
    {
        qApp->installEventFilter(this);
    }
    // Removing the filter in the destructor keeps it from outliving the test that made it.
    ~StrayWindows() override { qApp->removeEventFilter(this); }

    // Hands back the class names gathered so far and empties the list. A loop can then call it
    // once to discard windows shown during setup, and again for only those its own step showed.
    QStringList take() { return std::exchange(m_shown, {}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only top-level widgets count. A part shown inside the main window has isWindow() false
        // and is not recorded, and `main` is excluded by address.
        if (event->type() == QEvent::Show && watched != m_main && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow())
            m_shown.append(QString::fromLatin1(watched->metaObject()->className()));
        // Returning false lets every event go on to its receiver; the filter only watches.
        return false;
    }

private:
    // Only compared by address, never dereferenced.
    const QWidget *m_main;
    QStringList m_shown;
};

// Fixture shared by the form tests. Members are initialised in declaration order: the folder, the
// Apps path and the calls come first. The model comes last and is built in the constructor body,
// after `calls` has its lambdas.
class FormTest : public ::testing::Test
{
protected:
    FormTest()
    {
        // Each open-panel request is appended to `asks` and answered with the current `answer`. An
        // empty list answers as a cancelled panel, as the Choose Icon test relies on.
        calls.openPanel = [this](const HarbrixUI::OpenAsk &ask) {
            asks.append(ask);
            return answer;
        };
        // Opening a URL is only recorded, and always reports success.
        calls.open = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        // The model is given a builder with a Codesign signer set on a copy of the folder's
        // builder.
        SiteAppCore::AppBuilder builder = place.builder();
        builder.signer = std::make_shared<SiteAppCore::Codesign>();
        model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), calls, std::nullopt,
                                               place.defaults);
        // Mail is added after the model exists, so the reload is needed before model->apps() lists
        // it and mail() can return it.
        place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"), shippedShell(),
                     QStringLiteral("https://mail.example.com"));
        model->reload();
    }

    // A reference into the model's current list, fetched anew at each use; it requires at least
    // one app to be loaded.
    const SiteAppCore::MadeApp &mail() const { return model->apps().first(); }

    // Builds the view on the model, routes its panels and URL opening to the fixture's lambdas,
    // sizes it to 720 by 532, and waits until it is the active window. EXPECT is used rather than
    // ASSERT because gtest's ASSERT macros can only be used in functions that return void.
    template<typename View>
    std::unique_ptr<View> show()
    {
        auto view = std::make_unique<View>(model.get());
        HarbrixUI::setMacCalls(view.get(), calls);
        view->resize(720, 532);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return view;
    }

    // The edit form on Mail, or the new-app form on a copy of it.
    std::unique_ptr<DraftForm> showForm(bool editing)
    {
        // Any draft left by an earlier loop case is dropped first, so the form shows only the
        // draft begun here.
        model->leaveDraft();
        if (editing) {
            model->beginEditing(mail());
            return show<EditView>();
        }
        // The new-app form works on a duplicate of Mail rather than an empty draft.
        model->duplicate(mail());
        return show<NewAppView>();
    }

    // The gallery offers one site, Post.
    void offerPostInTheGallery()
    {
        // A single gallery entry, set straight on the model, so gallery tests see exactly one
        // tile, Post, whose address post.example is also what the library tests type.
        SiteAppCore::GalleryPack::Entry post;
        post.id = QStringLiteral("post");
        post.v = 1;
        post.name = QStringLiteral("Post");
        post.group = QStringLiteral("mail");
        post.address = QStringLiteral("https://post.example");
        post.show = true;
        model->setGallery(TarvockModel::Gallery{SiteAppCore::GalleryPack{1, 1, {}, {post}}, QStringLiteral("/nowhere")});
    }

    // The main window opens the real gallery, forms and options screen.
    static void makeScreens(MainView &main)
    {
        // Each Screen value gets a lambda that builds its widget on the model. The MainView tests
        // below need all four, because they move between the library, the gallery, both forms and
        // the options.
        main.setScreenMaker(TarvockModel::Screen::gallery, [](TarvockModel *m) { return new GalleryScreen(m); });
        main.setScreenMaker(TarvockModel::Screen::newApp, [](TarvockModel *m) { return new NewAppView(m); });
        main.setScreenMaker(TarvockModel::Screen::edit, [](TarvockModel *m) { return new EditView(m); });
        main.setScreenMaker(TarvockModel::Screen::options, [](TarvockModel *m) { return new OptionsView(m); });
    }

    // Writes the bytes under the test folder and returns the path. This lets a case table both
    // make each file and name it in one expression.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = place.path(name);
        writeFile(path, bytes);
        return path;
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    HarbrixUI::MacCalls calls;
    // Every open-panel request, in the order made; tests check its size and its first entry.
    QList<HarbrixUI::OpenAsk> asks;
    // What the next open panel returns; empty means cancelled.
    QList<QUrl> answer;
    QList<QUrl> opened;
    // Held by pointer because it is built in the constructor body, after the calls it is given are
    // set up.
    std::unique_ptr<TarvockModel> model;
};

} // namespace

// Checks IconPicture::read against files that are or are not pictures within its limits. Failure
// is an empty optional, and a picture comes back as the file's own bytes.
TEST_F(FormTest, PictureFilesAreReadOnlyWhenTheyMakeAnImageWithinTheLimits)
{
    const QByteArray png = pictureBytes(Qt::blue);
    // A valid PNG padded with zeros to one byte over IconPicture::largestFile. Only its size keeps
    // it from being read.
    QString huge = place.path(QStringLiteral("huge.png"));
    {
        QFile out(huge);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(png);
        // QFile::resize extends the file with zero bytes past the PNG data.
        ASSERT_TRUE(out.resize(IconPicture::largestFile + 1));
    }
    // A folder named like a picture must not read as one.
    QDir().mkpath(place.path(QStringLiteral("folder.png")));
    const struct
    {
        const char *name;
        QString path;
        bool picture;
    } cases[] = {
        {"a picture", file(QStringLiteral("blue.png"), png), true},
        {"a JPEG", file(QStringLiteral("blue.jpg"), pictureBytes(Qt::blue, "JPEG")), true},
        {"text", file(QStringLiteral("notes.txt"), "just some words\n"), false},
        {"an empty file", file(QStringLiteral("empty.png"), {}), false},
        {"a cut-off picture", file(QStringLiteral("cut.png"), png.left(png.size() / 2)), false},
        {"a header claiming billions of pixels", file(QStringLiteral("bomb.bmp"), claimsHugeBmp()), false},
        {"a file over the size limit", huge, false},
        {"a folder", place.path(QStringLiteral("folder.png")), false},
        {"nothing there", place.path(QStringLiteral("missing.png")), false},
    };
    // A picture must come back byte for byte as the file holds it, not re-encoded.
    for (const auto &c : cases) {
        const std::optional<QByteArray> read = IconPicture::read(c.path);
        EXPECT_EQ(read.has_value(), c.picture) << c.name;
        if (c.picture && read) {
            QFile original(c.path);
            ASSERT_TRUE(original.open(QIODevice::ReadOnly));
            EXPECT_EQ(*read, original.readAll()) << c.name << ": the bytes unchanged";
        }
    }
    // A URL that is not a local file reads as nothing. result() blocks until the returned future
    // finishes.
    EXPECT_EQ(IconPicture::readLater(QUrl(QStringLiteral("https://example.com/a.png"))).result(), std::nullopt);
}

// Choose Icon opens one panel for one file, not a folder, offering PNG among its types. A text
// file, a cancel, and then a real picture are answered in turn.
TEST_F(FormTest, ChooseIconAsksForOnePictureAndTakesOnlyAPicture)
{
    model->duplicate(mail());
    auto form = show<NewAppView>();
    DraftPlate *plate = form->plate();
    // A duplicated app starts out drawing its app's own icon; the plate for a chosen icon stays
    // hidden.
    ASSERT_TRUE(plate->appIcon() && plate->appIcon()->isVisible()) << "the duplicated app's own icon";
    EXPECT_FALSE(plate->plate()->isVisible());
    const IconChoice before = model->draft()->icon;

    answer = {QUrl::fromLocalFile(file(QStringLiteral("notes.txt"), "words"))};
    form->iconButtons()->chooseButton()->click();
    ASSERT_EQ(asks.size(), 1);
    EXPECT_FALSE(asks.first().folders);
    EXPECT_FALSE(asks.first().multiple);
    EXPECT_TRUE(asks.first().types.contains(QStringLiteral("image/png")));
    EXPECT_EQ(asks.first().message, Words::chooseIconPrompt());
    // The button reads the file off the event loop. Waiting for its reading future and then
    // processing events lets any result reach the model before the checks.
    ASSERT_TRUE(settled(form->iconButtons()->reading()));
    QCoreApplication::processEvents();
    EXPECT_EQ(model->draft()->icon, before) << "a text file changes nothing";
    // After the refused text file, the draft still keeps the duplicated app's icon.
    EXPECT_TRUE(model->draft()->keepsIconOf.has_value());

    // An empty answer is a cancelled panel. No reading starts, so there is nothing to settle
    // before checking.
    answer = {};
    form->iconButtons()->chooseButton()->click();
    EXPECT_EQ(model->draft()->icon, before) << "cancelled";

    const QByteArray png = pictureBytes(Qt::green);
    answer = {QUrl::fromLocalFile(file(QStringLiteral("green.png"), png))};
    form->iconButtons()->chooseButton()->click();
    ASSERT_TRUE(settled(form->iconButtons()->reading()));
    // The picture lands through the event loop, so the test polls until the draft holds an own
    // icon.
    ASSERT_TRUE(eventually([&] { return model->draft()->icon.own() != nullptr; }));
    EXPECT_EQ(model->draft()->icon.own()->data, png);
    // An own picture ends keeping the other app's icon. The plate takes over from the app icon,
    // and Use Site Icon shows now that there is an own icon to leave.
    EXPECT_FALSE(model->draft()->keepsIconOf.has_value());
    EXPECT_TRUE(plate->plate()->isVisible());
    EXPECT_FALSE(plate->appIcon()->isVisible());
    EXPECT_EQ(plate->plate()->icon(), model->draft()->icon);
    EXPECT_TRUE(form->iconButtons()->siteIconButton()->isVisible());
}

// For each file that is no picture, in both forms, the icon stays and the form's problem line
// shows the not-a-picture words in place of the note. A picture chosen afterwards clears the
// problem.
TEST_F(FormTest, ChoosingAFileThatIsNoPictureSaysSoOnTheProblemLine)
{
    const QByteArray png = pictureBytes(Qt::green);
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        {"text", file(QStringLiteral("notes.txt"), "just some words\n")},
        {"a cut-off picture", file(QStringLiteral("cut.png"), png.left(png.size() / 2))},
        {"a file gone before it was read", place.path(QStringLiteral("gone.png"))},
    };
    for (const bool editing : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(editing ? "edit form, " : "new-app form, ") + c.name);
            // Each case gets a fresh form and draft from showForm, so the previous case's problem
            // does not carry over.
            std::unique_ptr<DraftForm> form = showForm(editing);
            const IconChoice before = model->draft()->icon;
            answer = {QUrl::fromLocalFile(c.path)};
            QTest::mouseClick(form->iconButtons()->chooseButton(), Qt::LeftButton);
            ASSERT_TRUE(settled(form->iconButtons()->reading()));
            QCoreApplication::processEvents();
            EXPECT_EQ(model->draft()->icon, before) << "the icon stays";
            EXPECT_EQ(model->makeProblem(), Words::notAPicture());
            EXPECT_TRUE(form->problem()->isVisible());
            EXPECT_EQ(form->problem()->label()->title(), Words::notAPicture());
            // The note and the problem line share their place: only one shows at a time.
            EXPECT_FALSE(form->note()->isVisible());

            // A picture then takes the problem line away.
            answer = {QUrl::fromLocalFile(file(QStringLiteral("green.png"), png))};
            // The second choose happens on the same form, so the problem set above is the one this
            // picture must clear.
            QTest::mouseClick(form->iconButtons()->chooseButton(), Qt::LeftButton);
            ASSERT_TRUE(settled(form->iconButtons()->reading()));
            ASSERT_NE(model->draft()->icon.own(), nullptr);
            EXPECT_EQ(model->draft()->icon.own()->data, png);
            EXPECT_EQ(model->makeProblem(), std::nullopt);
            EXPECT_FALSE(form->problem()->isVisible());
        }
    }
}

// The open panel starts in the folder QStandardPaths gives for pictures, or in the home folder
// when that folder does not exist.
TEST_F(FormTest, ChooseIconStartsInThePicturesFolder)
{
    const QString pictures = place.path(QStringLiteral("My Pictures"));
    QDir().mkpath(pictures);
    const struct
    {
        const char *name;
        QString configured;
        QString start;
    } cases[] = {
        {"the user's pictures folder", pictures, pictures},
        {"none there: home", place.path(QStringLiteral("No Pictures")), QDir::homePath()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // TemporaryUserFolders points the config home to a scratch folder. The user-dirs.dirs
        // written there sets XDG_PICTURES_DIR, which QStandardPaths reads on XDG systems.
        TemporaryUserFolders folders;
        writeFile(folders.configHome() + QStringLiteral("/user-dirs.dirs"),
                  "XDG_PICTURES_DIR=\"" + c.configured.toUtf8() + "\"\n");
        // This confirms the setting took hold before the form is tested, so a failure here is
        // about the setup, not the form.
        ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), c.configured);
        std::unique_ptr<DraftForm> form = showForm(false);
        // `asks` collects across cases, so it is cleared to make index 0 this click's request.
        asks.clear();
        QTest::mouseClick(form->iconButtons()->chooseButton(), Qt::LeftButton);
        ASSERT_EQ(asks.size(), 1);
        EXPECT_EQ(asks.first().start, QUrl::fromLocalFile(c.start));
    }
}

// Only the first URL of a drop counts. A first URL that is no picture, a missing file or a web URL
// leaves the draft untouched and silent; a first URL that is a picture lands.
TEST_F(FormTest, ADropTakesTheFirstPictureAndRefusesTheRest)
{
    model->beginEditing(mail());
    auto form = show<EditView>();
    DraftPlate *plate = form->plate();
    // A whole copy of the draft, so every field is compared, not just the icon.
    const TarvockModel::Draft before = *model->draft();

    // The text file comes first and the picture second; the picture must be ignored.
    ASSERT_TRUE(drop(plate, {QUrl::fromLocalFile(file(QStringLiteral("notes.txt"), "words")),
                             QUrl::fromLocalFile(file(QStringLiteral("red.png"), pictureBytes(Qt::red)))}));
    ASSERT_TRUE(settled(plate->reading()));
    QCoreApplication::processEvents();
    EXPECT_EQ(*model->draft(), before) << "only the first counts, and it is no picture";
    EXPECT_EQ(model->makeProblem(), std::nullopt) << "a refused drop says nothing";

    // A missing local file is still a file URL, so the enter is accepted and the failure shows
    // only after the read.
    ASSERT_TRUE(drop(plate, {QUrl::fromLocalFile(place.path(QStringLiteral("gone.png")))}));
    ASSERT_TRUE(settled(plate->reading()));
    QCoreApplication::processEvents();
    EXPECT_EQ(*model->draft(), before) << "a file that cannot be read";

    // A web URL is turned away on entering, so drop() returns false and no read starts.
    EXPECT_FALSE(drop(plate, {QUrl(QStringLiteral("https://example.com/red.png"))})) << "not a file";
    EXPECT_EQ(*model->draft(), before);

    const QByteArray blue = pictureBytes(Qt::blue);
    ASSERT_TRUE(drop(plate, {QUrl::fromLocalFile(file(QStringLiteral("blue.png"), blue)),
                             QUrl::fromLocalFile(file(QStringLiteral("red.png"), pictureBytes(Qt::red)))}));
    ASSERT_TRUE(settled(plate->reading()));
    ASSERT_TRUE(eventually([&] { return model->draft()->icon.own() != nullptr; }));
    EXPECT_EQ(model->draft()->icon.own()->data, blue);
    // A dropped picture also marks the draft as having a new icon.
    EXPECT_TRUE(model->draft()->newIcon);
}

// A read begun for the edit draft finishes only after that draft is left and a duplicate is begun.
// Its picture must not land on the new draft.
TEST_F(FormTest, APictureReadForADraftNoLongerOpenIsDropped)
{
    model->beginEditing(mail());
    auto form = show<EditView>();
    ASSERT_TRUE(drop(form->plate(), {QUrl::fromLocalFile(file(QStringLiteral("blue.png"), pictureBytes(Qt::blue)))}));
    model->leaveDraft();
    model->duplicate(mail());
    ASSERT_TRUE(settled(form->plate()->reading()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->draft()->icon.own());
}

// Each choose step hands giveTo the future of a QPromise, and each read step completes that
// promise, so every case fixes the order of choosing and finishing. Expected: the picture chosen
// last among those that read as pictures wins, whatever order the reads end in; a failed later
// read leaves the earlier one to land; and choosing the site icon drops any read still under way.
TEST_F(FormTest, PicturesLandInTheOrderTheyWereChosenAndTheSitesIconDropsThoseUnderWay)
{
    using Reading = QPromise<std::optional<QByteArray>>;
    const QByteArray red = pictureBytes(Qt::red);
    const QByteArray blue = pictureBytes(Qt::blue);
    const QByteArray green = pictureBytes(Qt::green);
    // The choose steps start a hand-over, the read steps finish one; chooseNothing and readNothing
    // stand for a file that reads as no picture.
    enum class Step { chooseRed, chooseBlue, chooseNothing, useSiteIcon, readRed, readBlue, readNothing };
    const struct
    {
        const char *name;
        QList<Step> steps;
        // The own icon expected at the end; an empty optional expects the draft to have no own
        // icon.
        std::optional<QByteArray> own; // none: the site's icon
    } cases[] = {
        {"the later picture is read first", {Step::chooseRed, Step::chooseBlue, Step::readBlue, Step::readRed}, blue},
        {"in order", {Step::chooseRed, Step::chooseBlue, Step::readRed, Step::readBlue}, blue},
        {"a later file that is no picture changes nothing",
         {Step::chooseRed, Step::chooseNothing, Step::readNothing, Step::readRed},
         red},
        {"the site's icon after a picture still being read",
         {Step::chooseRed, Step::useSiteIcon, Step::readRed},
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model->leaveDraft();
        model->duplicate(mail());
        auto form = show<NewAppView>();
        // The draft starts with an own green icon that differs from every read. This also makes
        // Use Site Icon visible, which the useSiteIcon step asserts before it clicks.
        model->setOwnIcon(green);
        Reading redRead;
        Reading blueRead;
        Reading nothingRead;
        QList<QFuture<void>> given;
        // A QPromise must be started before it takes a result. Finishing it finishes the future,
        // which lets giveTo's follow-up run.
        const auto finish = [](Reading &reading, const std::optional<QByteArray> &bytes) {
            reading.start();
            reading.addResult(bytes);
            reading.finish();
        };
        for (Step step : c.steps) {
            switch (step) {
            case Step::chooseRed:
                given.append(IconPicture::giveTo(model.get(), redRead.future()));
                break;
            case Step::chooseBlue:
                given.append(IconPicture::giveTo(model.get(), blueRead.future()));
                break;
            case Step::chooseNothing:
                given.append(IconPicture::giveTo(model.get(), nothingRead.future()));
                break;
            case Step::useSiteIcon:
                ASSERT_TRUE(form->iconButtons()->siteIconButton()->isVisible());
                QTest::mouseClick(form->iconButtons()->siteIconButton(), Qt::LeftButton);
                break;
            case Step::readRed:
                finish(redRead, red);
                break;
            case Step::readBlue:
                finish(blueRead, blue);
                break;
            case Step::readNothing:
                finish(nothingRead, std::nullopt);
                break;
            }
        }
        // Waits on every hand-over's own future, then processes events, so each landing or
        // dropping has run before the icon is checked.
        for (const QFuture<void> &settling : std::as_const(given))
            ASSERT_TRUE(settled(settling));
        QCoreApplication::processEvents();
        const IconChoice::Own *own = model->draft()->icon.own();
        if (c.own) {
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(own->data, *c.own);
        } else {
            EXPECT_EQ(own, nullptr);
        }
        // The plate redraws after the model changes, so this polls until the drawn icon matches
        // the draft's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->plate()->plate()->drawnIcon() == model->draft()->icon; }));
    }
}

// A chosen picture can be tens of megabytes: its read is let go once it
// landed or was dropped, only the draft's own icon keeps its bytes.
TEST_F(FormTest, APictureIsHeldOnlyUntilItLandsOrIsDropped)
{
    // Twenty hand-overs run on a duplicate of Mail. Then one is dropped by the site icon, and one
    // is read for a draft that was then left.
    model->duplicate(mail());
    // The test's own copy of each picture's bytes. QByteArray shares its data on copy, so any
    // other holder makes this copy no longer detached.
    QList<QByteArray> pictures;
    // Reads run on the thread pool as readLater() runs them, each of bytes
    // this test keeps; each one ends when the gate lets it.
    QSemaphore gate;
    // Appends the bytes and starts a pool task. The task captures a copy that shares them, blocks
    // on the gate, and returns them as its result. The task and its stored result both keep the
    // bytes shared until they are released.
    const auto read = [&](const QColor &color) {
        pictures.append(pictureBytes(color));
        return QtConcurrent::run([&gate, bytes = pictures.last()] {
            gate.acquire();
            return std::optional<QByteArray>(bytes);
        });
    };
    // Twenty pictures chosen one after the other.
    for (int index = 0; index < 20; ++index) {
        // Hues 0, 12, …, 228 at fixed saturation and value give twenty distinct colours, so twenty
        // distinct byte arrays.
        const QFuture<void> given = IconPicture::giveTo(model.get(), read(QColor::fromHsv(index * 12, 200, 200)));
        // One permit lets exactly the read just started finish; the next loop turn begins only
        // after this hand-over has settled.
        gate.release();
        ASSERT_TRUE(settled(given));
    }
    // Picture 19, the last chosen, is the one the draft's own icon should hold.
    const QByteArray last = pictures.last();
    ASSERT_NE(model->draft()->icon.own(), nullptr);
    ASSERT_EQ(model->draft()->icon.own()->data, last);

    // One dropped by the site's icon, one read for a draft that was left.
    const QFuture<void> dropped = IconPicture::giveTo(model.get(), read(Qt::white));
    // The site icon is chosen while the white read is still blocked, so that read must be dropped
    // when it ends.
    IconPicture::useSiteIcon(model.get());
    gate.release();
    ASSERT_TRUE(settled(dropped));
    // The site icon cleared the own icon. Setting picture 19 back keeps "19" the only held index,
    // because the draft then shares those bytes and not another copy.
    model->setOwnIcon(last);
    const QFuture<void> forLeftDraft = IconPicture::giveTo(model.get(), read(Qt::black));
    model->leaveDraft();
    // The black read ends only after its draft is left and a new duplicate is begun, so it must
    // not land either.
    model->duplicate(mail());
    gate.release();
    ASSERT_TRUE(settled(forLeftDraft));
    model->setOwnIcon(last);

    // The pictures whose bytes someone besides this test still holds.
    const auto held = [&pictures] {
        QStringList which;
        for (qsizetype index = 0; index < pictures.size(); ++index) {
            if (!pictures.at(index).isDetached())
                which.append(QString::number(index));
        }
        return which.join(u' ').toStdString();
    };
    const std::string draftsOwn = "19";
    // The reads let go of their bytes as the thread pool and the event loop wind them down.
    (void)QTest::qWaitFor([&] { return held() == draftsOwn; }, 5000);
    EXPECT_EQ(held(), draftsOwn) << "only the draft's own icon, the last picture chosen";
}

// The new-app form shows its note until a failed look-up sets a problem. The problem line then
// takes the note's place, the footer keeps its position, and the line is scrolled into view.
TEST_F(FormTest, TheNoteGivesWayToTheProblemLine)
{
    model->duplicate(mail());
    auto form = show<NewAppView>();
    EXPECT_EQ(form->titleLine()->text(), Words::newApp());
    EXPECT_TRUE(form->note()->isVisible());
    EXPECT_EQ(form->note()->text(), Words::ownLoginsNote());
    EXPECT_FALSE(form->problem()->isVisible());
    // The footer's top, taken before the problem appears, to show that it does not move.
    const int footTop = form->foot()->y();

    // Text that is no address, once looked up, gives the draft a make problem.
    model->addressTyped(QStringLiteral("not an address at all"));
    model->lookUpTypedAddress();
    ASSERT_TRUE(model->makeProblem().has_value());
    EXPECT_FALSE(form->note()->isVisible());
    EXPECT_TRUE(form->problem()->isVisible());
    EXPECT_EQ(form->problem()->label()->title(), *model->makeProblem());
    EXPECT_EQ(form->foot()->y(), footTop) << "the footer stays at the bottom";
    // Scrolling to the problem line happens after the events are processed, so it is checked only
    // then.
    QCoreApplication::processEvents();
    const QWidget *viewport = form->scrollArea()->viewport();
    // The problem line's rectangle is mapped into the viewport's coordinates, where the viewport's
    // rect is what shows.
    const QRect shown(form->problem()->mapTo(viewport, QPoint()), form->problem()->size());
    EXPECT_TRUE(viewport->rect().contains(shown)) << "the problem line is scrolled into view";
}

namespace {

// True when `widget` shows whole: no ancestor up to its window, a scrolled
// viewport or the window itself, cuts any of it off.
bool shownWhole(const QWidget *widget)
{
    // Each ancestor in turn must contain the widget's rectangle mapped into it. For example, a
    // widget at y 500 and 30 high inside a viewport 450 high is cut off and returns false. The
    // walk ends after the window, and visibility is not checked.
    for (const QWidget *above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (!above->rect().contains(QRect(widget->mapTo(above, QPoint()), widget->size())))
            return false;
        if (above->isWindow())
            break;
    }
    return true;
}

// Lets the layouts run until nothing under `root` moves any more: wrapped
// lines settle their heights over more than one pass.
void settleLayout(QWidget *root)
{
    // Takes a snapshot of every descendant's rectangle in root coordinates every 10 ms. It returns
    // once two snapshots in a row match, or gives up silently after 100 rounds, with no sign to
    // the caller.
    QList<QRect> last;
    for (int round = 0; round < 100; ++round) {
        QTest::qWait(10);
        QList<QRect> now;
        for (const QWidget *widget : root->findChildren<QWidget *>())
            now.append(QRect(widget->mapTo(root, QPoint()), widget->size()));
        if (now == last)
            return;
        last = now;
    }
}

} // namespace

// In both forms, adding the look-up's note and the problem line must not cut off or move the
// plate, the title, the name line or the icon buttons. The problem line and the footer must show
// whole.
TEST_F(FormTest, WithAProblemLineThePlateAndTheTitleStayWholeAndInPlace)
{
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "edit form" : "new-app form");
        std::unique_ptr<DraftForm> form = showForm(editing);
        // The main window's content size, so the form is laid out as it is in the app.
        form->resize(MainView::contentSize());
        settleLayout(form.get());
        const QList<QWidget *> steady{form->plate(), form->titleLine(), form->nameLine(), form->iconButtons()};
        QList<QPoint> places;
        for (QWidget *widget : steady) {
            EXPECT_TRUE(shownWhole(widget)) << widget->metaObject()->className();
            places.append(widget->mapTo(form.get(), QPoint()));
        }

        // The look-up's note under Address and the problem line.
        model->modifyDraft([](TarvockModel::Draft &draft) { draft.problem = SiteAppCore::LookupProblem::noAnswer; });
        model->addressTyped(QStringLiteral("not an address at all"));
        model->lookUpTypedAddress();
        ASSERT_TRUE(model->makeProblem().has_value());
        settleLayout(form.get());
        ASSERT_TRUE(form->problem()->isVisible());
        for (qsizetype at = 0; at < steady.size(); ++at) {
            EXPECT_TRUE(shownWhole(steady.at(at))) << steady.at(at)->metaObject()->className();
            // Each steady widget is compared with the place recorded before the problem appeared,
            // at the same index.
            EXPECT_EQ(steady.at(at)->mapTo(form.get(), QPoint()), places.at(at))
                << steady.at(at)->metaObject()->className();
        }
        EXPECT_TRUE(shownWhole(form->problem())) << "the problem line is scrolled into view";
        EXPECT_TRUE(shownWhole(form->foot()));
    }
}

// Typing in the edit form changes the draft's name and the line under the plate at once. The title
// keeps the stored name until a save.
TEST_F(FormTest, TheEditFormKeepsTheStoredNameInItsTitle)
{
    model->beginEditing(mail());
    auto form = show<EditView>();
    EXPECT_EQ(form->titleLine()->text(), Words::editTitle(QStringLiteral("Mail")));
    EXPECT_EQ(form->foot()->primaryButton()->text(), Words::saveChanges());
    EXPECT_EQ(form->note()->isVisible(), model->saveRebuilds());

    // The name comes wholly selected: End, then the rest of the name.
    QTest::keyClick(form->windowHandle(), Qt::Key_End);
    for (const char typed : {' ', 'B', 'o', 'x'})
        QTest::keyClick(form->windowHandle(), typed);
    EXPECT_EQ(model->draft()->spec.name, QStringLiteral("Mail Box"));
    EXPECT_EQ(form->nameLine()->text(), QStringLiteral("Mail Box")) << "the name under the plate follows at once";
    EXPECT_EQ(form->titleLine()->text(), Words::editTitle(QStringLiteral("Mail")));
}

// The address row's detail follows the draft's look-up problem: one sentence for each problem,
// none without one.
TEST_F(FormTest, TheAddressRowTellsTheLookUpsProblem)
{
    model->beginEditing(mail());
    auto form = show<EditView>();
    HarbrixUI::RowTitle *address = form->nameAndAddress()->addressTitle();
    const struct
    {
        std::optional<SiteAppCore::LookupProblem> problem;
        std::optional<QString> detail;
    } cases[] = {
        {SiteAppCore::LookupProblem::notFound,
         QStringLiteral("That address gave no page. Check it, or make the app as it is.")},
        {SiteAppCore::LookupProblem::noAnswer,
         QStringLiteral("The site didn't answer. You can still make the app, with a letter for its icon.")},
        {std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        model->modifyDraft([&](TarvockModel::Draft &draft) { draft.problem = c.problem; });
        EXPECT_EQ(address->detail(), c.detail);
    }
    EXPECT_EQ(form->nameAndAddress()->addressField()->text(), QStringLiteral("mail.example.com"));
}

// The placement chips and switches edit only the draft, and changes to the draft made in the model
// show back on them.
TEST_F(FormTest, ThePlaceRowsEditTheDraft)
{
    model->beginEditing(mail());
    auto form = show<EditView>();
    AppPlace *place = form->place();
    // Mail lives in the dock, and chip 0 is selected for it; chip 1 puts the draft in the menu
    // bar.
    ASSERT_EQ(place->livesIn()->selectedIndex(), 0);
    QTest::mouseClick(place->livesIn()->chip(1), Qt::LeftButton);
    EXPECT_EQ(model->draft()->spec.livesIn, AppSpec::Home::menuBar);
    EXPECT_EQ(mail().spec.livesIn, AppSpec::Home::dock) << "only a save changes the app";

    place->hideTitleBar()->click();
    place->blockAds()->click();
    EXPECT_TRUE(model->draft()->spec.hideTitleBar);
    // Block Ads flips from whatever Mail has, so the check holds for either stored value.
    EXPECT_EQ(model->draft()->spec.blockAds, !mail().spec.blockAds);

    // Changing the draft in the model must move the switch and the chip back without a click.
    model->modifyDraft([](TarvockModel::Draft &draft) {
        draft.spec.openAtLogin = true;
        draft.spec.livesIn = AppSpec::Home::dock;
    });
    EXPECT_TRUE(place->openAtLogin()->isChecked());
    EXPECT_EQ(place->livesIn()->selectedIndex(), 0);
}

// The footer shows Trash only when editing, and its status shows looking, then making. Its primary
// button rests while a make runs, and Trash rests while a save runs.
TEST_F(FormTest, TheFooterFollowsTheModel)
{
    model->duplicate(mail());
    auto made = show<NewAppView>();
    DraftFoot *foot = made->foot();
    EXPECT_FALSE(foot->trashButton()->isVisible()) << "nothing edited";
    EXPECT_TRUE(foot->moreOptionsButton()->isVisible());
    EXPECT_EQ(foot->primaryButton()->text(), Words::makeApp());
    EXPECT_EQ(foot->status()->text(), QString());
    model->modifyDraft([](TarvockModel::Draft &draft) { draft.looking = true; });
    EXPECT_EQ(foot->status()->text(), Words::lookingAtSite());

    // makeOrSave starts the make and returns its future. The status shows making although
    // `looking` is still true.
    const QFuture<void> making = model->makeOrSave();
    EXPECT_EQ(foot->status()->text(), Words::makingApp()) << "making comes before looking";
    EXPECT_FALSE(foot->primaryButton()->isEnabled());
    ASSERT_TRUE(settled(making));
    // The new-app view is destroyed before the edit view is shown, so the two never live at once.
    made.reset();

    model->beginEditing(mail());
    auto edited = show<EditView>();
    foot = edited->foot();
    EXPECT_TRUE(foot->trashButton()->isVisible());
    EXPECT_TRUE(foot->trashButton()->isEnabled());
    const QFuture<void> saving = model->makeOrSave();
    EXPECT_FALSE(foot->trashButton()->isEnabled()) << "not while the app is being saved";
    ASSERT_TRUE(settled(saving));
}

// A make may wait long on the keyring's question: while it runs, what would
// leave or change its draft looks as it acts, resting, and wakes after.
TEST_F(FormTest, WhileAMakeRunsTheButtonsThatLeaveOrChangeTheDraftRest)
{
    // In both forms, the buttons that would leave or change the draft are disabled while
    // makeOrSave runs and enabled again after. The same holds for the Back of an OptionsView built
    // on the same model.
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "edit form" : "new-app form");
        const std::unique_ptr<DraftForm> form = showForm(editing);
        const OptionsView options(model.get(), [] { return true; });
        const struct
        {
            const char *name;
            QAbstractButton *button;
        } buttons[] = {
            {"More Options", form->foot()->moreOptionsButton()},
            {"Move to Trash", form->foot()->trashButton()},
            {"Cancel", form->foot()->cancelButton()},
            {"Choose Icon", form->iconButtons()->chooseButton()},
            {"Use Site Icon", form->iconButtons()->siteIconButton()},
            {"Back of More Options", options.backButton()},
        };
        // Starts the make and checks the model reports it as running before the buttons are
        // checked.
        const QFuture<void> making = model->makeOrSave();
        ASSERT_TRUE(model->making());
        for (const auto &b : buttons)
            EXPECT_FALSE(b.button->isEnabled()) << b.name << " while making";
        ASSERT_TRUE(settled(making));
        ASSERT_FALSE(model->making());
        for (const auto &b : buttons)
            EXPECT_TRUE(b.button->isEnabled()) << b.name << " after";
    }
}

// Pressing Move to Trash resets the trash-logins choice to false before the question is asked.
TEST_F(FormTest, MoveToTrashAsksWithTheLoginsBoxUnticked)
{
    model->beginEditing(mail());
    auto form = show<EditView>();
    model->setTrashLogins(true);
    form->foot()->trashButton()->click();
    EXPECT_FALSE(model->trashLogins());
    // The question reaches the model asynchronously, so the test polls for it.
    ASSERT_TRUE(eventually([&] { return model->asking().has_value(); }));
    EXPECT_EQ(model->asking()->kind, TarvockModel::Ask::Kind::trash);
    EXPECT_EQ(model->asking()->app.bundleId, mail().bundleId);
}

// More Options opens the options, a blank name makes Return do nothing, Return in the address
// field looks the site up rather than making, and Escape leaves the draft for the library.
TEST_F(FormTest, KeysAndButtonsLeadWhereTheySay)
{
    model->beginEditing(mail());
    auto form = show<EditView>();
    form->foot()->moreOptionsButton()->click();
    EXPECT_EQ(model->screen(), TarvockModel::Screen::options);
    // The screen is set back to the form in the model, the same form object still showing.
    model->setScreen(TarvockModel::Screen::edit);

    // A blank name: nothing to make, and Return does nothing.
    model->nameEdited(QStringLiteral("  "));
    EXPECT_FALSE(model->canMake());
    EXPECT_FALSE(form->foot()->primaryButton()->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_FALSE(model->making());
    EXPECT_TRUE(model->draft().has_value());

    // Return in the address field looks the site up rather than saving.
    model->nameEdited(QStringLiteral("Mail"));
    QLineEdit *address = form->nameAndAddress()->addressField()->editor();
    // The address text is replaced with text that is no address, then Return is typed in that
    // field.
    address->setFocus();
    address->selectAll();
    QTest::keyClicks(address, QStringLiteral("nonsense words"));
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_FALSE(model->making());
    EXPECT_EQ(model->makeProblem(), Words::notAnAddress());

    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(model->draft().has_value());
    EXPECT_EQ(model->screen(), TarvockModel::Screen::library);
}

// Return and Enter typed in a field whose own Return does nothing press the
// form's primary button while it is enabled; the address field keeps Return
// for its look-up.
TEST_F(FormTest, ReturnInAFieldPressesThePrimaryButtonUnlessTheFieldKeepsIt)
{
    // One key press for each case, in a field of a fresh form. The count of makes it starts must
    // be exactly one or none.
    struct Case
    {
        const char *name;
        bool editing;
        bool inAddress;
        bool over; // typed over the whole field, or else at its end
        QString typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Whether the key must start exactly one make.
        bool makes;
    };
    const Case cases[] = {
        {"Return in the new app's name", false, false, false, QStringLiteral(" Two"), Qt::Key_Return, {}, true},
        {"Enter in the new app's name", false, false, false, QStringLiteral(" Three"), Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Return in the edited app's name", true, false, false, QStringLiteral(" Four"), Qt::Key_Return, {}, true},
        {"Enter in the edited app's name", true, false, false, QStringLiteral(" Five"), Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Return in a blank name", false, false, true, QStringLiteral(" "), Qt::Key_Return, {}, false},
        {"Return in the new app's address", false, true, true, QStringLiteral("nonsense words"), Qt::Key_Return, {}, false},
        {"Return in the edited app's address", true, true, true, QStringLiteral("nonsense words"), Qt::Key_Return, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DraftForm> form = showForm(c.editing);
        NameAndAddress *fields = form->nameAndAddress();
        QLineEdit *field = (c.inAddress ? fields->addressField() : fields->nameField())->editor();
        // With a mouse focus reason, QLineEdit keeps its cursor, which it would not on a Tab
        // focus. The case then chooses between selecting all and going to the end.
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), field);
        if (c.over)
            field->selectAll();
        else
            field->end(false);
        // The typed strings are plain ASCII, so toLatin1 gives the key for each character.
        for (const QChar typed : c.typed)
            QTest::keyClick(form->windowHandle(), typed.toLatin1());
        // The name as typed, recorded before the key, so a made app can be found by it afterwards.
        const QString named = model->draft()->spec.name;
        int made = 0;
        // Counts each change into making. It is disconnected right after the key, so later changes
        // are not counted.
        const QMetaObject::Connection started = QObject::connect(model.get(), &TarvockModel::makingChanged, [&] {
            if (model->making())
                ++made;
        });

        // Typed into the window, as a person types.
        QTest::keyClick(form->windowHandle(), c.key, c.modifiers);
        QObject::disconnect(started);
        EXPECT_EQ(made, c.makes ? 1 : 0);
        // The next case's showForm must not start while a make is still running.
        ASSERT_TRUE(eventually([&] { return !model->making(); }));
        // The fixture's stand-in bundle may not rebuild, so only a new app
        // shows that it was made with the typed name.
        if (c.makes && !c.editing) {
            EXPECT_TRUE(std::any_of(model->apps().cbegin(), model->apps().cend(),
                                    [&](const SiteAppCore::MadeApp &app) { return app.spec.name == named; }))
                << named.toStdString();
        } else if (c.inAddress) {
            EXPECT_EQ(model->makeProblem(), Words::notAnAddress()) << "looked up";
        }
    }
}

// Return with the focus on the form itself, in no field, starts the save.
TEST_F(FormTest, ReturnPressesThePrimaryButton)
{
    model->beginEditing(mail());
    auto form = show<EditView>();
    model->nameEdited(QStringLiteral("Post"));
    ASSERT_TRUE(model->canMake());
    form->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form.get());
    QTest::keyClick(form.get(), Qt::Key_Return);
    // The save may end before the key press returns; what counts is that it ran
    // to an outcome (the fixture's stand-in bundle may not rebuild).
    ASSERT_TRUE(eventually([&] { return !model->making() && (!model->editing() || model->makeProblem()); }));
}

// A new-app form shown with no draft shows empty defaults. Clicks on its switch and chips change
// nothing, because no draft exists to take them.
TEST_F(FormTest, WithoutADraftTheFormShowsDefaults)
{
    auto form = show<NewAppView>();
    EXPECT_EQ(form->nameLine()->text(), QString());
    EXPECT_EQ(form->nameAndAddress()->nameField()->text(), QString());
    EXPECT_FALSE(form->place()->hideTitleBar()->isChecked());
    EXPECT_EQ(form->place()->livesIn()->selectedIndex(), 0);
    EXPECT_FALSE(form->foot()->primaryButton()->isEnabled());
    form->place()->hideTitleBar()->click();
    QTest::mouseClick(form->place()->livesIn()->chip(1), Qt::LeftButton);
    EXPECT_FALSE(model->draft().has_value());
    // The switch stays off because it shows only the model's value.
    EXPECT_FALSE(form->place()->hideTitleBar()->isChecked()) << "the switch shows what the model holds";
    EXPECT_EQ(form->place()->livesIn()->selectedIndex(), 0);
}

// A long address in a field without focus shows from its first character. Typing at its end
// scrolls the text, and leaving the field shows the start again.
TEST_F(FormTest, ALongAddressShowsItsStartWhenItsFieldHasNoFocus)
{
    const QString address = QStringLiteral("http://127.0.0.1:8781/nothing-here/and/further/down/the/road");
    // Added after the fixture's reload, so the model is reloaded again to list it.
    place.addApp(apps, QStringLiteral("Local"), QStringLiteral("local-a1b2c3"), shippedShell(), address);
    model->reload();
    const auto local = std::find_if(model->apps().cbegin(), model->apps().cend(),
                                    [](const SiteAppCore::MadeApp &app) { return app.spec.name == QStringLiteral("Local"); });
    ASSERT_NE(local, model->apps().cend());
    model->beginEditing(*local);
    auto form = show<EditView>();
    HarbrixUI::GlassField *field = form->nameAndAddress()->addressField();
    ASSERT_TRUE(field->text().startsWith(QStringLiteral("http://")));
    ASSERT_FALSE(field->isFocused());
    // An offset of 0 means the field's text shows from its first character, the scheme.
    EXPECT_EQ(shownFrom(field), 0) << "the scheme shows";

    // Typed at its end, the end shows; Tab on, the start again.
    field->editor()->setFocus(Qt::MouseFocusReason);
    // end(false) moves the cursor to the end without selecting, so the keys typed are appended.
    field->editor()->end(false);
    for (const char typed : {'/', 'x'})
        QTest::keyClick(form->windowHandle(), typed);
    EXPECT_GT(shownFrom(field), 0);
    // Tab takes the focus to the next stop, away from the field.
    QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
    ASSERT_FALSE(field->isFocused());
    EXPECT_EQ(shownFrom(field), 0);
}

// Each way into a form leaves the keys in the name field with the name wholly selected: typing
// replaces it, and Escape then leaves the draft.
TEST_F(FormTest, EveryWayIntoTheFormGivesTheNameFieldTheKeys)
{
    offerPostInTheGallery();

    MainView main(model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
    HarbrixUI::setMacCalls(&main, calls);
    makeScreens(main);
    main.show();
    // Sends each character to the window as a key, so the focused widget receives it.
    const auto type = [&main](const QString &text) {
        for (const QChar typed : text)
            QTest::keyClick(main.windowHandle(), typed.toLatin1());
    };
    const auto press = [&main](Qt::Key key) { QTest::keyClick(main.windowHandle(), key); };
    const auto library = [&main] { return qobject_cast<LibraryView *>(main.currentScreen()); };
    // Tab onto the row's More and open its menu from the keyboard.
    const auto openMenu = [&] {
        AppRow *row = library()->rows().at(0);
        row->openButton()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        return row->menu()->isVisible();
    };

    struct Case
    {
        const char *name;
        std::function<bool()> openForm;
        TarvockModel::Screen screen;
    };
    const Case cases[] = {
        {"Return in the library's field",
         [&] {
             library()->field()->editor()->setFocus(Qt::MouseFocusReason);
             type(QStringLiteral("post.example"));
             press(Qt::Key_Return);
             return true;
         },
         TarvockModel::Screen::newApp},
        {"a gallery tile",
         [&] {
             // Returns false when no gallery or no tile shows, so the ASSERT on openForm fails
             // with the case's trace rather than crashing.
             model->showGallery();
             auto *gallery = qobject_cast<GalleryScreen *>(main.currentScreen());
             if (!gallery || gallery->grid()->cells().isEmpty())
                 return false;
             QTest::mouseClick(gallery->grid()->cells().first(), Qt::LeftButton);
             return true;
         },
         TarvockModel::Screen::newApp},
        {"Duplicate from the row's menu",
         [&] {
             // Return alone picks the menu's first entry, which opens Edit; one Down first picks
             // Duplicate.
             const bool open = openMenu();
             press(Qt::Key_Down);
             press(Qt::Key_Return);
             return open;
         },
         TarvockModel::Screen::newApp},
        {"Edit from the row's menu",
         [&] {
             const bool open = openMenu();
             press(Qt::Key_Return);
             return open;
         },
         TarvockModel::Screen::edit},
        {"an edit request from outside",
         [&] {
             model->editApp(mail().bundleId);
             return true;
         },
         TarvockModel::Screen::edit},
        {"Back from More Options",
         [&] {
             // With a draft on the options screen, Escape goes back to the new-app form.
             model->duplicate(mail());
             model->setScreen(TarvockModel::Screen::options);
             press(Qt::Key_Escape);
             return true;
         },
         TarvockModel::Screen::newApp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the library with no draft and an active main window.
        model->leaveDraft();
        model->setScreen(TarvockModel::Screen::library);
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        ASSERT_NE(library(), nullptr);
        ASSERT_TRUE(c.openForm());
        ASSERT_EQ(model->screen(), c.screen);
        auto *form = qobject_cast<DraftForm *>(main.currentScreen());
        ASSERT_NE(form, nullptr);
        QLineEdit *name = form->nameAndAddress()->nameField()->editor();
        // The focus may move after the screen switch, so the test polls, and names the focused
        // class on failure.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }))
            << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");

        // Typing replaces the name; Escape still leaves the form.
        type(QStringLiteral("Zed"));
        EXPECT_EQ(model->draft()->spec.name, QStringLiteral("Zed"));
        EXPECT_EQ(form->nameLine()->text(), QStringLiteral("Zed"));
        press(Qt::Key_Escape);
        EXPECT_FALSE(model->draft().has_value());
    }
}

// The parts that show and hide themselves with the model are made on a
// screen or tab as it opens: none of them shows as a window of its own,
// which would take the keys from the main window.
TEST_F(FormTest, OpeningAScreenOrTabLeavesTheMainWindowTheKeys)
{
    // An outdated app: the library's foot shows its Update All.
    place.addApp(apps, QStringLiteral("Old"), QStringLiteral("old-d4e5f6"), QStringLiteral("0"),
                 QStringLiteral("https://old.example.com"));
    model->reload();
    MainView main(model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
    HarbrixUI::setMacCalls(&main, calls);
    makeScreens(main);
    main.show();
    // Made after main.show(), and then take() in each case drops whatever showed before that
    // case's step.
    StrayWindows stray(&main);
    const auto options = [&main] { return qobject_cast<OptionsView *>(main.currentScreen()); };

    struct Case
    {
        const char *name;
        std::function<void()> before;
        std::function<void()> open;
        std::function<QWidget *()> part;
    };
    const Case cases[] = {
        {"the Links tab with its claim row",
         [&] {
             // The options open on the window tab, so choosing Links does change the tab.
             model->setOptionsTab(OptionsTab::window);
             model->setScreen(TarvockModel::Screen::options);
         },
         [&] {
             HarbrixUI::ChipPicker *tabs = options()->tabPicker();
             // The Links chip is found by its label rather than a fixed index.
             QTest::mouseClick(tabs->chip(int(tabs->labels().indexOf(Words::linksTab()))), Qt::LeftButton);
         },
         [&]() -> QWidget * {
             // Null checks make part() return null when another screen shows, so the ASSERT below
             // fails cleanly.
             auto *links = options() ? qobject_cast<LinkOptions *>(options()->tabContent()) : nullptr;
             return links ? links->claimSwitch() : nullptr;
         }},
        {"the options with a problem line", [&] { model->refusePicture(); },
         [&] { model->setScreen(TarvockModel::Screen::options); },
         [&]() -> QWidget * { return options() ? options()->problem() : nullptr; }},
        {"the form with a problem line",
         [&] {
             model->setScreen(TarvockModel::Screen::options);
             model->refusePicture();
         },
         [&] { model->setScreen(TarvockModel::Screen::newApp); },
         [&]() -> QWidget * {
             auto *form = qobject_cast<DraftForm *>(main.currentScreen());
             return form ? form->problem() : nullptr;
         }},
        {"the library with its foot", [] {}, [&] { model->leaveDraft(); },
         [&]() -> QWidget * {
             auto *library = qobject_cast<LibraryView *>(main.currentScreen());
             return library ? library->foot() : nullptr;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins with a duplicate draft, which it leaves again at the end.
        model->duplicate(mail());
        c.before();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        // Discards windows shown by before() or by activating, so only those opened by c.open()
        // are counted.
        stray.take();

        c.open();
        QApplication::processEvents();
        ASSERT_TRUE(c.part() && c.part()->isVisible()) << "the part this case opens did not show";
        EXPECT_EQ(stray.take().join(u", ").toStdString(), "") << "these showed as windows of their own";
        EXPECT_EQ(QApplication::activeWindow(), &main);
        model->leaveDraft();
    }
}

// After leaving a form or the gallery by any way, the keys go back within the library. They go to
// News's More, showing its ring, when the form was opened from News's menu, and to the library's
// field otherwise.
TEST_F(FormTest, LeavingAFormOrTheGalleryGivesTheKeysBackWhereThePersonLeftOff)
{
    place.addApp(apps, QStringLiteral("News"), QStringLiteral("news-d4e5f6"), shippedShell(),
                 QStringLiteral("https://news.example.com"));
    model->reload();
    offerPostInTheGallery();
    MainView main(model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
    HarbrixUI::setMacCalls(&main, calls);
    makeScreens(main);
    main.show();
    const auto press = [&main](Qt::Key key) { QTest::keyClick(main.windowHandle(), key); };
    const auto library = [&main] { return qobject_cast<LibraryView *>(main.currentScreen()); };
    const auto form = [&main] { return qobject_cast<DraftForm *>(main.currentScreen()); };
    // Finds the News row by name, or null while the library has no such row.
    const auto news = [&]() -> AppRow * {
        for (AppRow *row : library()->rows()) {
            if (row->app().spec.name == QStringLiteral("News"))
                return row;
        }
        return nullptr;
    };

    // How each case enters: from News's menu by Edit or Duplicate, by a typed address in the
    // library's field, or by the start button.
    enum class In { edit, duplicate, typedAddress, startButton };
    struct Case
    {
        const char *name;
        In in;
        std::function<void()> leave;
        bool toTheRow; // else to the library's field
    };
    const Case cases[] = {
        {"Escape from Edit", In::edit, [&] { press(Qt::Key_Escape); }, true},
        {"Cancel from Edit", In::edit, [&] { form()->foot()->cancelButton()->click(); }, true},
        {"Save Changes", In::edit, [&] { form()->foot()->primaryButton()->click(); }, true},
        {"Escape from Duplicate", In::duplicate, [&] { press(Qt::Key_Escape); }, true},
        {"Make from Duplicate", In::duplicate, [&] { form()->foot()->primaryButton()->click(); }, true},
        {"Make from a typed address", In::typedAddress, [&] { form()->foot()->primaryButton()->click(); }, false},
        {"Escape from the gallery", In::startButton, [&] { press(Qt::Key_Escape); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model->leaveDraft();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        // The library is rebuilt when a draft is left, so the test polls until it and its News row
        // show.
        ASSERT_TRUE(QTest::qWaitFor([&] { return library() && news(); }));
        if (c.in == In::typedAddress) {
            library()->field()->editor()->setFocus(Qt::MouseFocusReason);
            // Typing an address and Return in the library's field opens a new-app form on it.
            for (const char typed : QByteArray("post.example"))
                QTest::keyClick(main.windowHandle(), typed);
            press(Qt::Key_Return);
        } else if (c.in == In::startButton) {
            // Space on the start button opens the gallery, which the last case leaves with Escape.
            library()->startButton()->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Space);
        } else {
            // Tab onto News's More, open its menu and choose from it, all by keys.
            news()->openButton()->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Tab);
            // One Tab from the open button must land on More before Space opens the menu.
            ASSERT_EQ(QApplication::focusWidget(), news()->moreButton());
            press(Qt::Key_Space);
            ASSERT_TRUE(news()->menu()->isVisible());
            if (c.in == In::duplicate)
                press(Qt::Key_Down);
            press(Qt::Key_Return);
        }
        // Either a form shows, or, for the start button, the gallery.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form() || model->screen() == TarvockModel::Screen::gallery; }));
        c.leave();
        // Making and saving end asynchronously, so this polls. On failure it shows the make
        // problem that kept the form open.
        ASSERT_TRUE(eventually([&] { return library() && !model->making(); }))
            << "still on the form: " << model->makeProblem().value_or(QString()).toStdString();

        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(library()->isAncestorOf(focus));
        if (c.toTheRow) {
            ASSERT_NE(news(), nullptr);
            EXPECT_EQ(focus, news()->moreButton())
                << "the focus is on a " << focus->metaObject()->className();
            // The ring must show because the keys were used to reach the menu.
            EXPECT_TRUE(HarbrixUI::FocusRing::shows(focus)) << "News's More shows no ring";
        } else {
            EXPECT_EQ(focus, library()->field()->editor())
                << "the focus is on a " << focus->metaObject()->className();
        }
        EXPECT_TRUE(focus->isVisible());
        EXPECT_TRUE(TabCycle::inView(focus));
    }
}

// In both forms, the tab cycle from the name field is walked with the fields overflowing their
// area. It must come back closed, have more than five stops including the primary button, and
// every stop must look different focused and show whole.
TEST_F(FormTest, EveryStopOfTheTabCycleShowsItHasTheFocus)
{
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "edit form" : "new-app form");
        std::unique_ptr<DraftForm> form = showForm(editing);
        form->resize(MainView::contentSize());
        // The look-up's note and the problem line make the fields outgrow
        // their area, which shows the problem line, its lower end.
        model->modifyDraft([](TarvockModel::Draft &draft) { draft.problem = SiteAppCore::LookupProblem::noAnswer; });
        model->addressTyped(QStringLiteral("not an address at all"));
        model->lookUpTypedAddress();
        settleLayout(form.get());
        // The overflow scrolled the form, proving the cycle is walked in a scrolled area.
        ASSERT_GT(form->scrollArea()->verticalScrollBar()->value(), 0);
        // The form as it looks with nothing in it focused.
        form->setFocus();
        const QImage plain = form->grab().toImage();
        const TabCycle cycle = TabCycle::walk(form.get(), form->nameAndAddress()->nameField()->editor());
        ASSERT_TRUE(cycle.closed);
        EXPECT_GT(cycle.stops.size(), 5);
        EXPECT_TRUE(cycle.stops.contains(form->foot()->primaryButton()));
        EXPECT_EQ(cycle.unseen(plain), "") << "these stops look the same with the focus";
        EXPECT_EQ(cycle.hidden(), "") << "these stops were not wholly in view";
    }
}

// Make refused for a name another app has: the Name field comes into view
// with the keys and its text selected, ready for a new name, though the
// look-up's note and the problem line make the fields outgrow their area.
TEST_F(FormTest, ATakenNameBringsTheNameFieldIntoViewWithTheKeys)
{
    // A new app named Mail is refused, since the fixture's Mail exists. The name field must then
    // take the keys with its text selected and be scrolled into view.
    std::unique_ptr<DraftForm> form = showForm(false);
    form->resize(MainView::contentSize());
    model->modifyDraft([](TarvockModel::Draft &draft) { draft.problem = SiteAppCore::LookupProblem::noAnswer; });
    QLineEdit *name = form->nameAndAddress()->nameField()->editor();
    QTest::keyClicks(name, QStringLiteral("Mail"));
    ASSERT_EQ(model->draft()->spec.name, QStringLiteral("Mail"));
    settleLayout(form.get());
    QAbstractButton *make = form->foot()->primaryButton();
    // The primary button may rest for a while after the name is typed, so the test waits for it
    // before clicking.
    ASSERT_TRUE(QTest::qWaitFor([make] { return make->isEnabled(); }));
    QTest::mouseClick(make, Qt::LeftButton);
    // The make runs until the name is refused, so the test waits up to 30 seconds for it to end
    // with a problem.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model->making() && model->makeProblem(); }, 30000));
    ASSERT_EQ(model->makeProblem(), SiteAppCore::TarvockWords::nameTaken());
    settleLayout(form.get());
    EXPECT_EQ(QApplication::focusWidget(), name);
    // Mail wholly selected means the next typing replaces the taken name.
    EXPECT_EQ(name->selectedText(), QStringLiteral("Mail"));
    EXPECT_TRUE(TabCycle::inView(name)) << "the Name field is out of view";
}
