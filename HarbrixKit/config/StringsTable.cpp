/*
 * Loads per-language translation tables from the kit's resource bundle, caches one table per
 * locale name behind a mutex, and fills format placeholders with arguments. current() checks a
 * test override first, then the cache, and only then loads and stores a table. text() falls back
 * to the English default when a key is missing.
 */
#include "HarbrixKit/config/StringsTable.h"

#include "HarbrixKit/config/KitResources.h"

#include "Platform/Bundle.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>

namespace HarbrixKit {

namespace {

QString argumentText(const TextArgument &argument)
{
    // The variant holds either text or a number, so reaching the next line means it is the qint64.
    if (const auto *text = std::get_if<QString>(&argument))
        return *text;
    return QString::number(std::get<qint64>(argument));
}

std::optional<QHash<QString, QString>> readTable(const QString &path)
{
    QFile file(path);
    // An unreadable file or a non-object document yields absent, so load() moves on to the next
    // language instead of stopping with an empty table.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    QHash<QString, QString> formats;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Non-string values in the JSON object are skipped, so such a key falls back to the
        // English default.
        if (it.value().isString())
            formats.insert(it.key(), it.value().toString());
    }
    return formats;
}

struct Current
{
    QMutex mutex;
    QHash<QString, StringsTable> byLocale;
    std::optional<StringsTable> forTests;
};

Current &shared()
{
    static Current instance;
    return instance;
}

} // namespace

QString fillFormat(const QString &format, const QList<TextArgument> &arguments)
{
    static const QString textMark = QStringLiteral("%@");
    static const QString numberMark = QStringLiteral("%lld");
    QString result;
    result.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) != u'%') {
            result.append(format.at(i));
            continue;
        }
        const QStringView rest = QStringView(format).mid(i);
        // A doubled percent becomes one sign, and its second character is skipped so that it
        // cannot start a placeholder.
        if (rest.startsWith(QLatin1String("%%"))) {
            result.append(u'%');
            i += 1;
            continue;
        }
        const qsizetype length = rest.startsWith(textMark)     ? textMark.size()
                                 : rest.startsWith(numberMark) ? numberMark.size()
                                                               : 0;
        // An unknown mark such as "%d", or a placeholder with no argument left, keeps its percent
        // sign and the rest copies as plain text. For example, "%@ %@" with the single argument
        // "A" gives "A %@".
        if (length == 0 || next >= arguments.size()) {
            result.append(u'%');
            continue;
        }
        result.append(argumentText(arguments.at(next++)));
        // The loop's own increment adds the final step: "%lld" has length 4, so i moves 3 here and
        // 1 more.
        i += length - 1;
    }
    return result;
}

StringsTable::StringsTable(QHash<QString, QString> formats)
    : m_formats(std::move(formats))
{}

StringsTable StringsTable::load(const Platform::Bundle &bundle, const QLocale &locale)
{
    const QString name = locale.name();
    QStringList languages{name, name.section(u'_', 0, 0), QStringLiteral("en")};
    // Removing duplicates avoids reading a file twice: "en_US" gives only en_US then en.
    languages.removeDuplicates();
    for (const QString &language : std::as_const(languages)) {
        const QString path = bundle.resource(language + QStringLiteral(".lproj/Localizable"), QStringLiteral("json"));
        if (path.isEmpty())
            continue;
        if (auto formats = readTable(path))
            return StringsTable(std::move(*formats));
    }
    return {};
}

StringsTable StringsTable::current()
{
    Current &c = shared();
    const QLocale locale;
    // Loading happens under the lock, so threads that ask for the same new locale at once read its
    // file only once.
    QMutexLocker lock(&c.mutex);
    if (c.forTests)
        return *c.forTests;
    const auto found = c.byLocale.constFind(locale.name());
    if (found != c.byLocale.cend())
        return *found;
    const StringsTable table = load(kitResources(), locale);
    c.byLocale.insert(locale.name(), table);
    return table;
}

void StringsTable::setCurrentForTests(std::optional<StringsTable> table)
{
    Current &c = shared();
    QMutexLocker lock(&c.mutex);
    c.forTests = std::move(table);
}

std::optional<QString> StringsTable::format(const QString &key) const
{
    const auto found = m_formats.constFind(key);
    if (found == m_formats.cend())
        return std::nullopt;
    return *found;
}

QString StringsTable::text(const QString &key, const QString &english, const QList<TextArgument> &arguments) const
{
    return fillFormat(format(key).value_or(english), arguments);
}

} // namespace HarbrixKit
