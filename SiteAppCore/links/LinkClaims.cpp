/*
 * Builds the link-claims file from the made apps. hosts() gathers each app's candidate hosts from
 * its address, and resolve() gives each contested host to one app and adds sign-in exception
 * paths. file() wraps the claims with the format version and the from text as JSON. Claim::encode
 * and decode map one claim to and from a JSON object. Host lists and app order come out sorted, so
 * only the winner of a contested host depends on the order of the input.
 */
#include "SiteAppCore/links/LinkClaims.h"

#include "SiteAppCore/DecimalInteger.h"
#include "SiteAppCore/JsonText.h"
#include "SiteAppCore/links/LinkRules.h"
#include "SiteAppCore/record/AppSpec.h"
#include "SiteAppCore/record/SiteAddress.h"

#include <QJsonArray>
#include <QUrl>

#include <algorithm>

namespace SiteAppCore::LinkClaims {

namespace {

// Sorts first because std::unique only drops adjacent repeats; for example, b, a, b becomes a, b.
QStringList sortedUnique(QStringList list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// A value that is not an array, or any item that is not text, rejects the whole list rather than
// skipping the item.
std::optional<QStringList> textList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        texts.append(item.toString());
    }
    return texts;
}

// The sign-in check sees the host's root page, as a click on a bare link would.
bool isSignInHost(const QString &host)
{
    QUrl root;
    root.setScheme(QStringLiteral("https"));
    root.setHost(host);
    root.setPath(QStringLiteral("/"));
    // A URL that Qt rejects is never counted as sign-in, so its host stays claimable.
    return root.isValid() && LinkRules::isSignIn(root);
}

// A host that is its own site also answers as "www." and the host.
bool hasTwin(const QString &home)
{
    // A single-label host such as localhost has no www twin.
    if (!home.contains(u'.'))
        return false;
    const QStringList labels = home.split(u'.', Qt::SkipEmptyParts);
    if (labels.isEmpty() || decimalInteger(labels.last()))
        return false;
    // Only a host that is its own site gets a twin: example.com does, while mail.example.com does
    // not, because its site is example.com.
    return LinkRules::site(home) == home;
}

} // namespace

QJsonObject Claim::encode() const
{
    QJsonObject object{{QStringLiteral("app"), app},
                       {QStringLiteral("hosts"), QJsonArray::fromStringList(hosts)}};
    if (exceptPaths)
        object.insert(QStringLiteral("exceptPaths"), QJsonArray::fromStringList(*exceptPaths));
    return object;
}

std::optional<Claim> Claim::decode(const QJsonObject &object)
{
    const QJsonValue app = object.value(QStringLiteral("app"));
    const std::optional<QStringList> hosts = textList(object.value(QStringLiteral("hosts")));
    if (!app.isString() || !hosts)
        return std::nullopt;
    Claim claim{app.toString(), *hosts, std::nullopt};
    const QJsonValue paths = object.value(QStringLiteral("exceptPaths"));
    // A present exceptPaths key that is not a list of texts fails the whole claim; a missing key
    // leaves the paths absent.
    if (!paths.isUndefined()) {
        claim.exceptPaths = textList(paths);
        if (!claim.exceptPaths)
            return std::nullopt;
    }
    return claim;
}

const QHash<QString, QStringList> &aliases()
{
    // Keyed by the home host in the normal form that host() returns.
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("youtube.com"), {QStringLiteral("m.youtube.com"), QStringLiteral("youtu.be")}},
    };
    return table;
}

QString host(const AppSpec &spec)
{
    const std::optional<QUrl> url = parseURL(spec.address);
    // An address that parseURL rejects gives an empty host, and hosts() then makes no claim.
    return url ? LinkRules::normalHost(encodedHost(*url)) : QString();
}

QStringList also(const AppSpec &spec)
{
    return aliases().value(host(spec));
}

QStringList hosts(const AppSpec &spec)
{
    const std::optional<QUrl> url = parseURL(spec.address);
    const QString home = host(spec);
    const QString scheme = url ? url->scheme().toLower() : QString();
    if ((scheme != u"http" && scheme != u"https") || home.isEmpty())
        return {};

    QStringList candidates{home};
    if (hasTwin(home))
        candidates.append(QStringLiteral("www.") + home);
    candidates += also(spec);
    candidates.removeDuplicates();
    // Only sign-in entries without paths match the root page. Hosts whose entries list paths stay
    // claimed and get those paths through exceptPaths().
    candidates.removeIf(isSignInHost);
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

QStringList exceptPaths(const QStringList &hosts)
{
    QStringList normal;
    for (const QString &h : hosts)
        normal.append(LinkRules::normalHost(h));

    QStringList paths;
    for (const LinkRules::SignInEntry &entry : LinkRules::signIn()) {
        // Wildcard entries are skipped, so only exact-domain entries and hosts under them add
        // paths.
        if (entry.host.startsWith(QStringLiteral("*.")))
            continue;
        const bool applies = std::any_of(normal.begin(), normal.end(), [&](const QString &h) {
            // Matching is on label boundaries: a.example.com fits example.com, but badexample.com
            // does not.
            return h == entry.host || h.endsWith(u'.' + entry.host);
        });
        if (applies)
            paths += entry.paths;
    }
    return sortedUnique(paths);
}

QList<Claim> resolve(const QList<App> &apps)
{
    struct Owner
    {
        QString app;
        bool homeClaim = false;
    };
    // Maps each claimed host text to the app that wins it. homeClaim records whether that host
    // normalises to the app's home host, so a www twin counts as a home claim too.
    QHash<QString, Owner> owners;
    QStringList claiming;
    for (const auto &[app, spec] : apps) {
        if (!spec.claimLinks)
            continue;
        claiming.append(app);
        const QString home = host(spec);
        for (const QString &h : hosts(spec)) {
            const bool homeClaim = LinkRules::normalHost(h) == home;
            const auto owner = owners.constFind(h);
            // The first app keeps a host unless it holds it only as an alias and a later app has
            // it as home. If app A aliases x.com and app B's home is x.com, B wins; between two
            // home claims, the first stays.
            if (owner == owners.cend() || (!owner->homeClaim && homeClaim))
                owners.insert(h, {app, homeClaim});
        }
    }

    QHash<QString, QStringList> owned;
    // Inverts the winners into per-app host lists.
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        owned[it->app].append(it.key());

    QList<Claim> claims;
    // Apps appear once each in sorted order; an app that lost every host gets no claim.
    for (const QString &app : sortedUnique(claiming)) {
        const QStringList hosts = sortedUnique(owned.value(app));
        if (hosts.isEmpty())
            continue;
        const QStringList paths = exceptPaths(hosts);
        // An empty path list becomes absent, so encode() leaves the key out.
        claims.append({app, hosts, paths.isEmpty() ? std::nullopt : std::optional(paths)});
    }
    return claims;
}

std::optional<QByteArray> file(const QList<App> &apps, const QString &from)
{
    const QList<Claim> claims = resolve(apps);
    // No claims gives no file at all, rather than a file with an empty claims list.
    if (claims.isEmpty())
        return std::nullopt;
    QJsonArray list;
    for (const Claim &claim : claims)
        list.append(claim.encode());
    const QJsonObject body{{QStringLiteral("version"), version},
                           {QStringLiteral("from"), from},
                           {QStringLiteral("claims"), list}};
    return JsonText::pretty(body, JsonText::Slashes::plain);
}

} // namespace SiteAppCore::LinkClaims
