#pragma once

#include <QString>

#include <optional>

class QJsonValue;

namespace SiteAppCore {

// One message of the notification bridge: the page script gives a made app's
// pages a Notification of their own and posts what they do with it.
struct Notice
{
    enum class Kind {
        show, // the page made a notification
        ask,  // the page asks for permission
        look, // the script starts and wants the current permission
    };

    enum class Permission { granted, denied, default_ };

    Kind kind = Kind::look;
    QString title; // for show only, like body and tag
    QString body;
    QString tag;

    bool operator==(const Notice &) const = default;

    // The name the made app registers its message handler under.
    [[nodiscard]] static QString handler();
    // The page script, built once.
    [[nodiscard]] static const QString &script();

    // A message body from the page; absent when it has no known shape. Texts
    // are cut to 200, 1,000 and 100 user-perceived characters.
    [[nodiscard]] static std::optional<Notice> fromMessage(const QJsonValue &body);

    [[nodiscard]] static QString rawValue(Permission permission);
    [[nodiscard]] static std::optional<Permission> permissionFromRaw(const QString &raw);
};

} // namespace SiteAppCore
