/*
 * Builds the addresses the kit opens and opens them through the live system calls. The privacy
 * panes share one security-pane prefix with a pane name as the query, each built once on first
 * call into a function-local static, so callers may keep the returned reference. The notification
 * address carries the bundle identifier in its query, and the support mail comes from the owner's
 * config.
 */
#include "HarbrixUI/frame/Links.h"

#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/config/Product.h"
#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/frame/MacCalls.h"

#include <QUrlQuery>

namespace HarbrixUI::Links {

namespace {

QUrl privacyPane(const char *name)
{
    return QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?")
                     + QLatin1String(name));
}

} // namespace

bool open(const std::optional<QUrl> &url)
{
    // An empty optional counts as done, so true comes back without any call; otherwise the result
    // is whatever the live open reports.
    return !url || MacCalls::live().open(*url);
}

std::optional<QUrl> supportMail(const HarbrixKit::OwnerConfig &config)
{
    const std::optional<QString> address = config.supportEmail();
    if (!address)
        return std::nullopt;
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(*address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       HarbrixKit::Copy::Settings::supportSubject(HarbrixKit::Product::from(config)));
    mail.setQuery(query);
    // A config address that leaves the mailto URL invalid gives none, the same as an address that
    // is not set.
    if (!mail.isValid())
        return std::nullopt;
    return mail;
}

QUrl notificationSettings(const QString &bundleId)
{
    return QUrl(QStringLiteral("x-apple.systempreferences:com.apple.Notifications-Settings.extension?id=") + bundleId);
}

const QUrl &accessibilityPane()
{
    static const QUrl url = privacyPane("Privacy_Accessibility");
    return url;
}

const QUrl &screenCapturePane()
{
    static const QUrl url = privacyPane("Privacy_ScreenCapture");
    return url;
}

const QUrl &microphonePane()
{
    static const QUrl url = privacyPane("Privacy_Microphone");
    return url;
}

const QUrl &cameraPane()
{
    static const QUrl url = privacyPane("Privacy_Camera");
    return url;
}

const QUrl &listenEventPane()
{
    static const QUrl url = privacyPane("Privacy_ListenEvent");
    return url;
}

const QUrl &photosPane()
{
    static const QUrl url = privacyPane("Privacy_Photos");
    return url;
}

const QUrl &allFilesPane()
{
    static const QUrl url = privacyPane("Privacy_AllFiles");
    return url;
}

} // namespace HarbrixUI::Links
