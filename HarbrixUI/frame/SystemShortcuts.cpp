/*
 * Gathers the key combinations the desktop keeps for itself. taken() runs gsettings
 * list-recursively for each GNOME schema and feeds the output to fromGSettings, which parses every
 * single-quoted string with fromAccelerator. It also reads kglobalshortcutsrc from the user's
 * config folder through fromKdeConfig. Both parsers rewrite the desktop's text into Qt's portable
 * key text and end in fromKeySequence, which turns one key combination into a Shortcut through
 * KeyCodes. A source that is missing, fails or parses to nothing adds no shortcuts.
 */
#include "HarbrixUI/frame/SystemShortcuts.h"

#include "HarbrixUI/controls/KeyCodes.h"

#include <QFile>
#include <QHash>
#include <QKeySequence>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace HarbrixUI::SystemShortcuts {

namespace {

using HarbrixKit::Shortcut;

// The schemas whose keys hold the desktop's own bindings.
const QStringList gnomeSchemas{
    QStringLiteral("org.gnome.desktop.wm.keybindings"),
    QStringLiteral("org.gnome.shell.keybindings"),
    QStringLiteral("org.gnome.mutter.keybindings"),
    QStringLiteral("org.gnome.settings-daemon.plugins.media-keys"),
};

// Only a sequence of exactly one chord can become a Shortcut, so empty and multi-chord sequences
// give none. So does a key that KeyCodes::virtualKey has no code for with these modifiers.
std::optional<Shortcut> fromKeySequence(const QKeySequence &sequence)
{
    if (sequence.count() != 1)
        return std::nullopt;
    const QKeyCombination combination = sequence[0];
    const std::optional<quint16> key = KeyCodes::virtualKey(combination.key(), combination.keyboardModifiers());
    if (!key)
        return std::nullopt;
    return Shortcut{*key, KeyCodes::modifiers(combination.keyboardModifiers())};
}

// X key names where Qt names the key otherwise.
QString qtKeyName(const QString &name)
{
    // Keys are X keysym names as they follow the modifiers in an accelerator. Values are the
    // spellings that QKeySequence::fromString reads in portable text, for example "bracketleft" to
    // "[". Some pairs of X names, such as Prior and Page_Up, map to one Qt name.
    static const QHash<QString, QString> names{
        {QStringLiteral("Page_Up"), QStringLiteral("PgUp")},     {QStringLiteral("Prior"), QStringLiteral("PgUp")},
        {QStringLiteral("Page_Down"), QStringLiteral("PgDown")}, {QStringLiteral("Next"), QStringLiteral("PgDown")},
        {QStringLiteral("BackSpace"), QStringLiteral("Backspace")}, {QStringLiteral("space"), QStringLiteral("Space")},
        {QStringLiteral("Delete"), QStringLiteral("Del")},       {QStringLiteral("Insert"), QStringLiteral("Ins")},
        {QStringLiteral("minus"), QStringLiteral("-")},          {QStringLiteral("equal"), QStringLiteral("=")},
        {QStringLiteral("bracketleft"), QStringLiteral("[")},    {QStringLiteral("bracketright"), QStringLiteral("]")},
        {QStringLiteral("semicolon"), QStringLiteral(";")},      {QStringLiteral("apostrophe"), QStringLiteral("'")},
        {QStringLiteral("grave"), QStringLiteral("`")},          {QStringLiteral("Above_Tab"), QStringLiteral("`")},
        {QStringLiteral("backslash"), QStringLiteral("\\")},     {QStringLiteral("comma"), QStringLiteral(",")},
        {QStringLiteral("period"), QStringLiteral(".")},         {QStringLiteral("slash"), QStringLiteral("/")},
    };
    // A one-character name such as "t" is upper-cased to "T". Longer names not in the table, such
    // as "F5", pass through unchanged.
    if (name.size() == 1)
        return name.toUpper();
    return names.value(name, name);
}

// Matching ignores case. "<Primary>", "<Control>" and "<Ctrl>" all give Ctrl, and the X names mod1
// and mod4 give Alt and Meta. An unknown name gives an empty string, which makes fromAccelerator
// give up.
QString qtModifierName(const QString &modifier)
{
    const QString m = modifier.toLower();
    if (m == QLatin1String("primary") || m == QLatin1String("control") || m == QLatin1String("ctrl"))
        return QStringLiteral("Ctrl");
    if (m == QLatin1String("alt") || m == QLatin1String("mod1"))
        return QStringLiteral("Alt");
    if (m == QLatin1String("shift"))
        return QStringLiteral("Shift");
    if (m == QLatin1String("super") || m == QLatin1String("meta") || m == QLatin1String("mod4"))
        return QStringLiteral("Meta");
    return {};
}

// Runs the program synchronously for one schema and waits at most 2000 ms. A timeout, a crash or a
// nonzero exit code gives an empty string, which yields no shortcuts.
QString gsettingsListing(const QString &program, const QString &schema)
{
    QProcess run;
    run.start(program, {QStringLiteral("list-recursively"), schema});
    if (!run.waitForFinished(2000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

} // namespace

// The modifier tags must follow one another from the very start, each match beginning where the
// last one ended. So leading text, or "<Primary>x<Alt>y", gives none. Whatever follows the last
// tag is the key. Example: "<Primary><Alt>t" gives the parts Ctrl, Alt and T, which are joined as
// "Ctrl+Alt+T" for QKeySequence::fromString.
std::optional<Shortcut> fromAccelerator(const QString &accelerator)
{
    static const QRegularExpression modifier(QStringLiteral("<([A-Za-z0-9_]+)>"));
    QStringList parts;
    qsizetype end = 0;
    for (auto it = modifier.globalMatch(accelerator); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() != end)
            return std::nullopt;
        const QString name = qtModifierName(match.captured(1));
        if (name.isEmpty())
            return std::nullopt;
        parts.append(name);
        end = match.capturedEnd();
    }
    const QString key = accelerator.mid(end);
    // An accelerator made only of modifiers, or an empty one, has no key and so no binding.
    if (key.isEmpty() || key == QLatin1String("disabled"))
        return std::nullopt;
    parts.append(qtKeyName(key));
    return fromKeySequence(QKeySequence::fromString(parts.join(u'+'), QKeySequence::PortableText));
}

// Matches quoted runs across the whole listing, not line by line. Schema and key names outside
// quotes are skipped, and an array such as ['<Super>d', '<Alt>F1'] yields each element. Quoted
// text that fromAccelerator cannot read is dropped, and the set drops duplicates.
QSet<Shortcut> fromGSettings(const QString &listing)
{
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    QSet<Shortcut> found;
    for (auto it = quoted.globalMatch(listing); it.hasNext();) {
        if (const std::optional<Shortcut> shortcut = fromAccelerator(it.next().captured(1)))
            found.insert(*shortcut);
    }
    return found;
}

// Skips section headers and the _k_friendly_name entries. Every other line with an '=' counts as
// one action, and a line without one, such as a blank line, is ignored.
QSet<Shortcut> fromKdeConfig(const QString &text)
{
    QSet<Shortcut> found;
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(u'[') || line.startsWith(QLatin1String("_k_friendly_name")))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        // "<active>,<default>,<description>", several active ones apart by tabs.
        const QString active = line.mid(equals + 1).section(u',', 0, 0);
        // Each tab-separated entry of the active part is parsed as Qt portable key text, and
        // "none" marks an unbound action. Example: "Meta+E\tMeta+F,none,Open" yields Meta+E and
        // Meta+F.
        for (const QString &one : active.split(u'\t', Qt::SkipEmptyParts)) {
            if (one == QLatin1String("none"))
                continue;
            if (const auto shortcut = fromKeySequence(QKeySequence::fromString(one, QKeySequence::PortableText)))
                found.insert(*shortcut);
        }
    }
    return found;
}

// Merges GNOME's and KDE's bindings into one set. gsettings runs only when it is found on the
// PATH, once per schema, so this can block for up to 2000 ms for each of the four schemas.
QSet<Shortcut> taken()
{
    QSet<Shortcut> found;
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (!gsettings.isEmpty()) {
        for (const QString &schema : gnomeSchemas)
            found.unite(fromGSettings(gsettingsListing(gsettings, schema)));
    }
    // A KDE file that cannot be opened adds nothing.
    QFile kde(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
              + QStringLiteral("/kglobalshortcutsrc"));
    if (kde.open(QIODevice::ReadOnly))
        found.unite(fromKdeConfig(QString::fromUtf8(kde.readAll())));
    return found;
}

} // namespace HarbrixUI::SystemShortcuts
