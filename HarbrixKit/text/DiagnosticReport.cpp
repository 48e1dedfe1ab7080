#include "HarbrixKit/text/DiagnosticReport.h"

#include "HarbrixKit/text/Copy.h"

#include "Platform/Log.h"

#include <QRegularExpression>

namespace HarbrixKit::DiagnosticReport {

namespace {

// The name as a whole word: no letter or digit right before or after it.
// Unlike a word boundary this also holds for a name that begins or ends with
// punctuation, such as "Ann's Mac (2)".
bool namesWord(const QString &line, const QString &name)
{
    if (name.isEmpty())
        return false;
    const QRegularExpression word(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(name) + QStringLiteral("(?!\\w)"),
                                  QRegularExpression::CaseInsensitiveOption
                                      | QRegularExpression::UseUnicodePropertiesOption);
    return word.match(line).hasMatch();
}

// The home folder only where a path component ends with it, so a home of
// "/home/ann" leaves "/home/anne" alone.
QString shortenHome(const QString &line, const QString &home)
{
    if (home.isEmpty() || home == QLatin1String("/"))
        return line;
    const QRegularExpression path(QRegularExpression::escape(home) + QStringLiteral("(?![^/\\s\"'`:;,)\\]}>])"));
    return QString(line).replace(path, QStringLiteral("~"));
}

} // namespace

std::optional<QString> scrub(const QString &line, const QString &hostName, const QString &userName,
                             const QString &home)
{
    const QString shortened = shortenHome(line, home);
    if (namesWord(shortened, hostName) || namesWord(shortened, userName))
        return std::nullopt;
    return shortened;
}

QString text(const QString &app, const QList<Fact> &facts, const QStringList &log, const QString &hostName,
             const QString &userName, const QString &home)
{
    QStringList lines{app + QStringLiteral(" report")};
    for (const Fact &fact : facts)
        lines.append(fact.key + QStringLiteral(": ") + fact.value);
    lines.append(QString());

    QStringList kept;
    for (const QString &line : log) {
        if (const std::optional<QString> clean = scrub(line, hostName, userName, home))
            kept.append(*clean);
    }
    if (kept.size() > lineLimit)
        kept = kept.mid(kept.size() - lineLimit);
    if (!kept.isEmpty()) {
        lines.append(kept);
        lines.append(QString());
    }
    lines.append(Copy::Diagnostics::footer(app));
    return lines.join(u'\n');
}

QStringList logLines(const QString &subsystem)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QStringList lines;
    for (const Platform::Log::Entry &entry : Platform::Log::entries(subsystem)) {
        lines.append(entry.time.toString(QStringLiteral("HH:mm:ss")) + u' ' + entry.category + QStringLiteral(": ")
                     + QString(entry.message).replace(lineBreaks, QStringLiteral(" ")));
    }
    return lines;
}

} // namespace HarbrixKit::DiagnosticReport
