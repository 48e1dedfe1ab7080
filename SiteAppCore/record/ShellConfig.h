#pragma once

#include "SiteAppCore/record/Presence.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace SiteAppCore {

struct AppSpec;

// The settings functions a made app applies to itself, shared by the
// application and the made app's own program.
namespace ShellConfig {

// Kinds of change between two settings records.
enum class Edit { zoom, reload, home, links, nextOpen, keys, onTop, login, count };

// Browser identifications the agent setting stores in AppSpec::userAgent;
// the empty text stands for the made app's own default.
[[nodiscard]] QString chromeAgent();
[[nodiscard]] QString iPhoneAgent();

// A made app sends this notification, with its bundle identifier as the
// object, to have the application open its editor.
[[nodiscard]] QString editNotificationName();

// <support>/<bundle id>/options.json
[[nodiscard]] QString optionsURL(const QString &support, const QString &bundleId);

// The record from "options.json", else from "seed.json"; absent when neither
// is there or decodes.
[[nodiscard]] std::optional<AppSpec> spec(const std::optional<QByteArray> &options,
                                          const std::optional<QByteArray> &seed);

[[nodiscard]] QSet<Edit> edits(const AppSpec &before, const AppSpec &after);

[[nodiscard]] QString safariAgentTail(qint64 majorVersion);

// The address's host, lower-cased, without "www."; empty without a host.
[[nodiscard]] QString homeHost(const AppSpec &spec);
// The home host itself, "www." before it, or any of its subdomains.
[[nodiscard]] bool isOwnHost(const QString &host, const AppSpec &spec);

// Page script that runs `script` only on the app's own site.
[[nodiscard]] QString userScript(const QString &script, const AppSpec &spec);
// Page script that adds the hide rules and the user's CSS as a style element.
[[nodiscard]] QString userStyle(const AppSpec &spec);

// The page left last time when it may be reopened, else the address.
[[nodiscard]] std::optional<QUrl> startURL(const std::optional<QString> &lastPage,
                                         const AppSpec &spec);

// The zoom within 0.5 to 2.
[[nodiscard]] double zoom(const AppSpec &spec);

[[nodiscard]] Presence::Act presenceAct(const AppSpec &spec);
[[nodiscard]] bool showsWindowAtStart(const AppSpec &spec);

} // namespace ShellConfig
} // namespace SiteAppCore
