/*
 * Keeps fixed lists of bundle identifiers for three browser families and maps any identifier to
 * its family. families() builds one hash from the three lists on first use, and family() looks
 * identifiers up there. toString and familyFromString convert the enum to and from its lowercase
 * name, so a value written with one reads back with the other.
 */
#include "HarbrixKit/utilities/BrowserIDs.h"

#include <QHash>

namespace HarbrixKit::BrowserIDs {

namespace {

const QHash<QString, Family> &families()
{
    // Built once, thread-safely, on the first lookup; were an identifier listed twice, the later
    // insertion (firefox over chromium over safari) would win.
    static const QHash<QString, Family> table = [] {
        QHash<QString, Family> built;
        for (const QString &id : safari())
            built.insert(id, Family::safari);
        for (const QString &id : chromium())
            built.insert(id, Family::chromium);
        for (const QString &id : firefox())
            built.insert(id, Family::firefox);
        return built;
    }();
    return table;
}

} // namespace

QString toString(Family family)
{
    // No default case, so a new enumerator that is left out here draws a compiler warning; `other`
    // falls through to the shared return.
    switch (family) {
    case Family::chromium:
        return QStringLiteral("chromium");
    case Family::firefox:
        return QStringLiteral("firefox");
    case Family::safari:
        return QStringLiteral("safari");
    case Family::other:
        break;
    }
    return QStringLiteral("other");
}

std::optional<Family> familyFromString(const QString &raw)
{
    // Matching goes through toString, so the accepted names always equal the written ones; the
    // comparison is case-sensitive, and "Chromium" gives nothing.
    for (const Family family : {Family::chromium, Family::firefox, Family::safari, Family::other}) {
        if (toString(family) == raw)
            return family;
    }
    return std::nullopt;
}

const QStringList &safari()
{
    // Each list is a static returned by reference, so the reference stays valid for the life of
    // the process.
    static const QStringList ids = {QStringLiteral("com.apple.Safari"), QStringLiteral("com.apple.SafariTechnologyPreview")};
    return ids;
}

const QStringList &chromium()
{
    static const QStringList ids = {
        QStringLiteral("com.google.Chrome"),          QStringLiteral("com.google.Chrome.beta"),
        QStringLiteral("com.google.Chrome.dev"),      QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("org.chromium.Chromium"),      QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.microsoft.edgemac.Beta"), QStringLiteral("com.microsoft.edgemac.Dev"),
        QStringLiteral("com.microsoft.edgemac.Canary"), QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.brave.Browser.beta"),     QStringLiteral("com.brave.Browser.nightly"),
        QStringLiteral("com.vivaldi.Vivaldi"),        QStringLiteral("company.thebrowser.Browser"),
        QStringLiteral("company.thebrowser.dia"),     QStringLiteral("com.operasoftware.Opera"),
    };
    return ids;
}

const QStringList &firefox()
{
    static const QStringList ids = {QStringLiteral("org.mozilla.firefox"),
                                    QStringLiteral("org.mozilla.firefoxdeveloperedition"),
                                    QStringLiteral("org.mozilla.nightly")};
    return ids;
}

Family family(const QString &bundleIdentifier)
{
    // An unlisted or empty identifier takes the default, other.
    return families().value(bundleIdentifier, Family::other);
}

} // namespace HarbrixKit::BrowserIDs
