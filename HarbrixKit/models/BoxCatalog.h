#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

class QJsonValue;

namespace Platform {
class Bundle;
}

namespace HarbrixKit {

// The maker's other apps in the same box, for the About tab: the list on the
// maker's server, else the copy in the kit resource bundle, else none. The
// running app and rows without an https address are left out.
namespace BoxCatalog {

struct App
{
    QString id;
    QString name;
    QString line;
    QUrl url;

    [[nodiscard]] QJsonValue toJson() const;
    // Throws JSONDecodeError.
    [[nodiscard]] static App fromJson(const QJsonValue &json);

    bool operator==(const App &) const = default;
};

// A resource that should ship with the application is not there.
class Missing : public std::exception
{
public:
    const char *what() const noexcept override { return "a resource the application ships is missing"; }
};

// The rows of a list file ({"apps": [{"id", "name", "line", "url"}, ...]}) in
// file order, without ownID and without rows that are unnamed or have no
// https address. Throws JSONDecodeError when the file is not such a list.
[[nodiscard]] QList<App> decode(const QByteArray &data, const QString &ownID);

// The copy "box-apps.json" in the bundle; throws Missing, the read error
// (Platform::SystemError) or the decoding error.
[[nodiscard]] QList<App> builtIn(const QString &ownID, const Platform::Bundle &bundle);

// Fetches remote and decodes a 200 answer; any failure falls back to the
// built-in copy, and that to the empty list. Never fails. Call it on a thread
// with an event loop; the future finishes on that thread.
[[nodiscard]] QFuture<QList<App>> load(const std::optional<QUrl> &remote, const QString &ownID,
                                       const Platform::Bundle &bundle);

} // namespace BoxCatalog
} // namespace HarbrixKit
