/*
 * Checks the Links helpers: the settings-pane addresses as exact URL strings, the support mailto
 * link built from the owner config's info keys, and how opening a link reaches the system. The
 * mail tests show that a missing or PLACEHOLDER support address gives no link, and that text in
 * the address cannot add mail fields.
 */
#include "HarbrixUI/frame/Links.h"

#include "HarbrixKit/config/OwnerConfig.h"

#include "RecordingCalls.h"

#include <QUrlQuery>
#include <QWidget>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

TEST(Links, SystemSettingsAddresses)
{
    // Every privacy pane shares this prefix and differs only in the text after the question mark;
    // the notification pane uses an id= query with the identifier instead.
    const QString security = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?");
    const QList<std::pair<QUrl, QString>> cases = {
        {Links::accessibilityPane(), security + QStringLiteral("Privacy_Accessibility")},
        {Links::screenCapturePane(), security + QStringLiteral("Privacy_ScreenCapture")},
        {Links::microphonePane(), security + QStringLiteral("Privacy_Microphone")},
        {Links::cameraPane(), security + QStringLiteral("Privacy_Camera")},
        {Links::listenEventPane(), security + QStringLiteral("Privacy_ListenEvent")},
        {Links::photosPane(), security + QStringLiteral("Privacy_Photos")},
        {Links::allFilesPane(), security + QStringLiteral("Privacy_AllFiles")},
        {Links::notificationSettings(QStringLiteral("com.quelmerid.harbrix.tarvock")),
         QStringLiteral("x-apple.systempreferences:com.apple.Notifications-Settings.extension?id="
                        "com.quelmerid.harbrix.tarvock")},
    };
    // Comparing toString output checks the exact encoded form, so any change in how the query is
    // escaped fails here.
    for (const auto &[url, text] : cases)
        EXPECT_EQ(url.toString(), text);
}

TEST(Links, SupportMailNeedsTheAddress)
{
    HarbrixKit::OwnerConfig config;
    config.info.insert(QStringLiteral("CFBundleName"), QStringLiteral("Tarvock"));
    // Without HXSupportEmail there is no link, even though the bundle name is set.
    EXPECT_EQ(Links::supportMail(config), std::nullopt);
    config.info.insert(QStringLiteral("HXSupportEmail"), QStringLiteral("PLACEHOLDER"));
    EXPECT_EQ(Links::supportMail(config), std::nullopt);

    config.info.insert(QStringLiteral("HXSupportEmail"), QStringLiteral("help@example.com"));
    const std::optional<QUrl> mail = Links::supportMail(config);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail->path(), QStringLiteral("help@example.com"));
    // The subject is CFBundleName followed by " support", read back fully decoded so the check
    // does not depend on how the space is encoded.
    EXPECT_EQ(QUrlQuery(*mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Tarvock support"));
}

TEST(Links, AnAddressCannotAddMailFields)
{
    HarbrixKit::OwnerConfig config;
    config.info.insert(QStringLiteral("HXSupportEmail"), QStringLiteral("help@example.com?bcc=x@example.net"));
    const std::optional<QUrl> mail = Links::supportMail(config);
    ASSERT_TRUE(mail);
    // The question mark stays inside the address, so the link keeps only its own subject item and
    // gains no bcc.
    EXPECT_EQ(QUrlQuery(*mail).queryItems().size(), 1);
    EXPECT_FALSE(QUrlQuery(*mail).hasQueryItem(QStringLiteral("bcc")));
}

TEST(LinksDeathTest, OpenAlwaysGoesThroughTheLiveCalls)
{
    QWidget view;
    RecordingCalls recording;
    // Recording calls set on a widget do not divert Links::open: a real URL still dies with the
    // live refusal, while an empty optional returns before any call.
    setMacCalls(&view, recording.calls());
    Links::open(std::nullopt);
    EXPECT_DEATH(Links::open(QUrl(QStringLiteral("https://example.com"))),
                 "open https://example.com under the test host: a test reached the live system calls");
}

} // namespace
