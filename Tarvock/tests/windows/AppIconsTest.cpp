/*
 * Tests how the icons of made apps are found and shown. AppIcons reads a bundle's AppIcon.icns
 * into a square of AppIcons::side pixels, keyed by bundle path and modification time, and falls
 * back to a drawn plate when the file is missing, broken or too large. AppIconView takes a cached
 * picture for its key at once and loads only when none is cached, keeping its old picture until a
 * new one is in. PlateView draws letter icons in the background and fades between them under a
 * TestAnimationDriver clock, and fallbackIconData yields icns data even for an address that does
 * not parse.
 */
#include "HarbrixUI/tests/TestAnimationDriver.h"
#include "SiteAppCore/making/IcnsFile.h"
#include "SiteAppCore/record/AppSpec.h"
#include "Tarvock/model/FallbackIcon.h"
#include "Tarvock/windows/AppIconView.h"
#include "Tarvock/windows/AppIcons.h"
#include "Tarvock/windows/PlateView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/time.h>

using namespace Tarvock;

namespace {

QImage square(QColor color, int side = 64)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A bundle whose icon file holds one colour at 128 points, once and twice.
QString writeBundle(const QString &folder, const QString &name, QColor color)
{
    const QString bundle = QDir(folder).filePath(name);
    QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
    SiteAppCore::IcnsFile icns;
    // Both entries sit at 128 points: 128 pixels at scale 1 and 256 at scale 2.
    icns.add(square(color, 128), 128, 1);
    icns.add(square(color, 256), 128, 2);
    QFile file(bundle + QStringLiteral("/Contents/Resources/AppIcon.icns"));
    file.open(QIODevice::WriteOnly);
    file.write(icns.data());
    return bundle;
}

void setModified(const QString &path, qint64 seconds)
{
    // Access and modification times are both set to the given whole second.
    const timeval times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    ASSERT_EQ(utimes(QFile::encodeName(path).constData(), times), 0);
}

// The centre pixel, which scaling a one-colour square leaves that colour.
QColor middle(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(AppIcons, KeyIsPathAndModificationSeconds)
{
    QTemporaryDir folder;
    const QString bundle = writeBundle(folder.path(), QStringLiteral("A.app"), Qt::red);
    setModified(bundle, 1700000000);
    // The key is the bundle path, a bar and the modification time in seconds with one decimal.
    EXPECT_EQ(AppIcons::iconKey(bundle), bundle + QStringLiteral("|1700000000.0"));
    const QString missing = folder.filePath(QStringLiteral("Gone.app"));
    // A missing bundle still gets a key, with 0.0 for its time.
    EXPECT_EQ(AppIcons::iconKey(missing), missing + QStringLiteral("|0.0"));
}

TEST(AppIcons, ReadsTheIconAndFallsBackToThePlate)
{
    QTemporaryDir folder;
    const QImage blue = AppIcons::bundleIcon(writeBundle(folder.path(), QStringLiteral("Blue.app"), Qt::blue));
    // A 128-point icon is expected to come back at AppIcons::side on each edge.
    ASSERT_EQ(blue.size(), QSize(AppIcons::side, AppIcons::side));
    EXPECT_EQ(middle(blue), QColor(Qt::blue));

    // Missing, broken and oversized icon files are never shown as such.
    const QString missing = folder.filePath(QStringLiteral("Missing.app"));
    QDir().mkpath(missing + QStringLiteral("/Contents"));
    const QString broken = writeBundle(folder.path(), QStringLiteral("Broken.app"), Qt::blue);
    QFile brokenFile(broken + QStringLiteral("/Contents/Resources/AppIcon.icns"));
    brokenFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Overwrites the icon file with a short body that starts like an icns file but cannot be read
    // as one.
    brokenFile.write("icns\0\0\0\x20garbage-garbage-garbage", 31);
    brokenFile.close();
    const QString huge = writeBundle(folder.path(), QStringLiteral("Huge.app"), Qt::blue);
    QFile hugeFile(huge + QStringLiteral("/Contents/Resources/AppIcon.icns"));
    hugeFile.open(QIODevice::Append);
    // Grows the valid file to 17 MiB; bundleIcon is expected to refuse it for its size.
    hugeFile.resize(17 * 1024 * 1024);
    hugeFile.close();
    for (const QString &bundle : {missing, broken, huge}) {
        const QImage plate = AppIcons::bundleIcon(bundle);
        ASSERT_FALSE(plate.isNull()) << bundle.toStdString();
        // Blue in the centre would mean the file's own picture got through.
        EXPECT_NE(middle(plate), QColor(Qt::blue)) << bundle.toStdString();
        EXPECT_EQ(plate.size(), QSize(AppIcons::side, AppIcons::side));
    }
}

TEST(AppIconView, ShowsACachedIconAtOnceWithoutLoading)
{
    QTemporaryDir folder;
    const QString bundle = writeBundle(folder.path(), QStringLiteral("Cached.app"), Qt::blue);
    // Puts green in the cache under the bundle's current key, while the file itself holds blue.
    AppIcons::cache().insert(AppIcons::iconKey(bundle), square(Qt::green));
    AppIconView view(bundle);
    view.resize(40, 40);
    view.show();
    EXPECT_EQ(middle(view.shown()), QColor(Qt::green));
    QTest::qWait(50);
    // Had it loaded, the file's blue would have replaced the cached green.
    EXPECT_EQ(middle(AppIcons::cache().value(view.key())), QColor(Qt::green));
    EXPECT_EQ(middle(view.shown()), QColor(Qt::green));
}

TEST(AppIconView, ARebuiltBundleLoadsItsNewIcon)
{
    QTemporaryDir folder;
    const QString bundle = writeBundle(folder.path(), QStringLiteral("Rebuilt.app"), Qt::blue);
    // Fixes the time so a later change of modification second yields a different key.
    setModified(bundle, 1700000000);
    AppIconView view(bundle);
    view.resize(40, 40);
    view.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return middle(view.shown()) == QColor(Qt::blue); }));
    const QString oldKey = view.key();

    writeBundle(folder.path(), QStringLiteral("Rebuilt.app"), Qt::red);
    setModified(bundle, 1700000100);
    // With the time moved on by 100 seconds, refresh is expected to give the view a new key.
    view.refresh();
    EXPECT_NE(view.key(), oldKey);
    // The picture it loaded itself stays until the new one is in; it is never clear.
    const QColor between = middle(view.shown());
    EXPECT_TRUE(between == QColor(Qt::blue) || between == QColor(Qt::red));
    EXPECT_TRUE(QTest::qWaitFor([&] { return middle(view.shown()) == QColor(Qt::red); }));
    // The cache keeps the old key's picture beside the new one.
    EXPECT_EQ(middle(AppIcons::cache().value(oldKey)), QColor(Qt::blue));
    EXPECT_EQ(middle(AppIcons::cache().value(view.key())), QColor(Qt::red));
}

TEST(PlateView, FirstPictureAtOnceLaterOnesFadeAndNoneKeepsTheLast)
{
    // Drives animation time by hand, so the fade is read at chosen instants.
    TestAnimationDriver clock;
    const auto first = SiteAppCore::IconChoice::letterIcon(QUrl(QStringLiteral("https://a.example")), QStringLiteral("A"));
    const auto second = SiteAppCore::IconChoice::letterIcon(QUrl(QStringLiteral("https://b.example")), QStringLiteral("B"));
    PlateView plate(first);
    plate.resize(64, 64);
    plate.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return plate.drawnIcon() == first; }));
    EXPECT_EQ(plate.fade(), 1);
    // The drawing is 1024 pixels square whatever the view's size.
    EXPECT_EQ(plate.drawn().size(), QSize(1024, 1024));

    plate.setIcon(second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return plate.drawnIcon() == second; }));
    // The fade toward the second picture has begun but not finished.
    EXPECT_LT(plate.fade(), 1);
    clock.advanceSeconds(0.14);
    EXPECT_GT(plate.fade(), 0);
    EXPECT_LT(plate.fade(), 1);
    // By 0.30 seconds in total the fade is complete; at 0.14 it was still under way.
    clock.advanceSeconds(0.16);
    EXPECT_EQ(plate.fade(), 1);

    plate.setIcon(std::nullopt);
    QTest::qWait(20);
    EXPECT_TRUE(plate.drawnIcon() == second);
    EXPECT_FALSE(plate.drawn().isNull());
}

TEST(PlateView, ThePictureShownIsTheLastChoicesWhateverDrawingWasUnderWay)
{
    using SiteAppCore::IconChoice;
    const auto letter = [](const char *host) {
        return IconChoice::letterIcon(QUrl(QStringLiteral("https://") + QLatin1String(host)), QLatin1String(host));
    };
    const IconChoice a = letter("a.example");
    const IconChoice b = letter("b.example");
    const IconChoice c = letter("c.example");
    const struct
    {
        const char *name;
        bool hiddenForTheLast; // the last choice comes while the plate is hidden
        QList<std::optional<IconChoice>> choices; // after `a` is drawn, one at a time
        IconChoice shown;
    } cases[] = {
        {"back to the drawn one", false, {b, a}, a},
        {"back to the drawn one while hidden", true, {b, a}, a},
        {"on to a third", false, {b, c}, c},
        {"to none", false, {b, std::nullopt}, a},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlateView plate(a);
        plate.resize(64, 64);
        plate.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return plate.drawnIcon() == a; }));
        const QImage drawnA = plate.drawn();
        // Sets each choice in turn, hiding the plate just before the last when the case asks, so a
        // draw of b may still be under way when the last arrives.
        for (qsizetype at = 0; at < c.choices.size(); ++at) {
            if (c.hiddenForTheLast && at == c.choices.size() - 1)
                plate.hide();
            plate.setIcon(c.choices.at(at));
        }
        plate.show();
        // Every draw started has ended and handed its picture over.
        for (int round = 0; round < 3; ++round) {
            // Waiting and processing events alternate three times, so work started while handling
            // one round's results is also drained.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return plate.drawnIcon() == c.shown; }));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_TRUE(plate.drawnIcon() == c.shown);
        // Going back to a must leave a picture equal to the one drawn first.
        if (c.shown == a)
            EXPECT_EQ(plate.drawn(), drawnA);
    }
}

TEST(FallbackIcon, AnAddressThatDoesNotParseStillGetsALetter)
{
    // The second address lacks its closing bracket, so it cannot parse as a URL.
    for (const QString &address : {QStringLiteral("https://fern.example"), QStringLiteral("http://[::1")}) {
        const SiteAppCore::AppSpec spec(QStringLiteral("fern"), QStringLiteral("Fern"), address);
        const auto data = fallbackIconData(spec);
        ASSERT_TRUE(data.has_value()) << address.toStdString();
        EXPECT_TRUE(data->startsWith("icns"));
    }
}
