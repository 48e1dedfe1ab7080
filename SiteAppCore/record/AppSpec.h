#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace SiteAppCore {

// The whole settings record of one made app, stored as JSON in the bundle's
// "seed.json" and in the app's "options.json". The JSON keys are the field
// names. Reading is lenient: only id, name, address and a well-typed version
// are required; any other missing or mistyped key takes its default.
struct AppSpec
{
    enum class Home { dock, menuBar };

    // A system-wide shortcut: the platform's virtual key code and modifier mask.
    struct GlobalKey
    {
        quint16 keyCode = 0;
        quint32 carbonModifiers = 0;

        bool operator==(const GlobalKey &) const = default;
    };

    AppSpec() = default;
    AppSpec(const QString &id, const QString &name, const QString &address);

    qint64 version = 1;
    QString id;
    QString name;
    QString address;
    Home livesIn = Home::dock;
    double width = 1200;
    double height = 800;
    double zoom = 1;
    QString userAgent;
    QString css;
    QString script;
    bool rememberLastPage = true;
    bool privateMode = false;
    bool hideTitleBar = false;
    bool navigationButtons = false;
    QStringList keptSites;
    bool allLinksInside = false;
    QString downloadsFolder;
    bool letterIcon = false;
    std::optional<GlobalKey> shortcut;
    bool alwaysOnTop = false;
    bool openAtLogin = false;
    bool startHidden = false;
    bool blockAds = false;
    bool showUnreadCount = true;
    QString starter;
    qint64 starterVersion = 0;
    QString fixAgent;
    QStringList fixKeep;
    QStringList hide;
    std::optional<bool> offerPasskeys;
    bool claimLinks = false;
    bool fillPasswords = true;

    bool operator==(const AppSpec &) const = default;

    // Absent when the object lacks a text id, name or address, or holds a
    // version that is not an integer.
    [[nodiscard]] static std::optional<AppSpec> decode(const QJsonObject &object);
    // Absent also when the bytes are not a JSON object.
    [[nodiscard]] static std::optional<AppSpec> fromJson(const QByteArray &data);

    // Every field as held; "shortcut" and "offerPasskeys" only when present.
    [[nodiscard]] QJsonObject encode() const;
    // The stored form: pretty-printed, keys sorted, "/" written as "\/".
    // Absent when a number cannot be written (not finite).
    [[nodiscard]] std::optional<QByteArray> toJson() const;

    // Lower-case ASCII letters, digits and "-", at least one character.
    [[nodiscard]] static bool isValidID(const QString &id);
    // The address's host reduced to at most 30 of a-z, 0-9 and "-"; "site"
    // when nothing usable is left.
    [[nodiscard]] static QString idStem(const QString &address);
    // The stem, "-" and six random characters of a-z and 0-9.
    [[nodiscard]] static QString newID(const QString &address);

    [[nodiscard]] static QList<Home> allHomes();
    [[nodiscard]] static QString rawValue(Home home);
    [[nodiscard]] static std::optional<Home> homeFromRaw(const QString &raw);
};

[[nodiscard]] size_t qHash(const AppSpec::GlobalKey &key, size_t seed = 0);

} // namespace SiteAppCore
