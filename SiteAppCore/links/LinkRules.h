#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace SiteAppCore {

struct AppSpec;

// One made app's navigation policy: which hosts are its own, which pages are
// outside sign-in pages that stay inside, and what to do with a navigation.
struct LinkRules
{
    // The kind of navigation asked about.
    struct Ask
    {
        enum class Kind { newWindow, click, load, inPopup };

        Kind kind = Kind::load;
        bool byClick = false; // only for newWindow: a user's click caused it

        [[nodiscard]] static Ask newWindow(bool byClick) { return {Kind::newWindow, byClick}; }
        [[nodiscard]] static Ask click() { return {Kind::click, false}; }
        [[nodiscard]] static Ask load() { return {Kind::load, false}; }
        [[nodiscard]] static Ask inPopup() { return {Kind::inPopup, false}; }

        bool operator==(const Ask &) const = default;
    };

    enum class Answer { inside, outside, popup, ignore };

    struct SignInEntry
    {
        QString host;      // a host, or "*." and a domain for every host under it
        QStringList paths; // empty: every path
    };

    QString home;        // the home address's host, percent-encoded, not normalised
    QStringList kept;    // kept sites in host normal form
    bool allInside = false;
    QStringList standIns; // hosts that count like sign-in pages, already normal

    // Kept texts may be hosts or addresses; an address gives its host.
    LinkRules(const QUrl &homeAddress, const QStringList &keptSites, bool allInside,
              const QStringList &standIns);
    // From a made app's settings: its address (an address that does not read
    // gives no home host), its kept sites followed by its site's alias hosts.
    LinkRules(const AppSpec &spec, const QStringList &standIns);

    [[nodiscard]] static QString normalHost(const QString &host);
    [[nodiscard]] static QString site(const QString &host);
    [[nodiscard]] static bool isInside(const QString &host, const QString &homeHost,
                                       const QStringList &kept);
    [[nodiscard]] static bool isSignIn(const QUrl &url);
    [[nodiscard]] static bool isDownload(bool canShow, const std::optional<QString> &disposition);

    [[nodiscard]] static const QList<SignInEntry> &signIn();
    [[nodiscard]] static const QSet<QString> &sharedHosts();
    [[nodiscard]] static const QSet<QString> &secondLevel();

    [[nodiscard]] bool isOwn(const QString &host) const;
    [[nodiscard]] bool signsIn(const QUrl &url) const;
    [[nodiscard]] Answer decide(const QUrl &url, Ask ask, const std::optional<QUrl> &opener) const;
    [[nodiscard]] Answer arriving(const QUrl &url) const;
    [[nodiscard]] bool continuesSignIn(const QUrl &to, const std::optional<QUrl> &from,
                                       bool signingIn) const;
    [[nodiscard]] bool mayLeave(const QString &frameHost, const std::optional<QUrl> &page) const;

    bool operator==(const LinkRules &) const = default;
};

} // namespace SiteAppCore
