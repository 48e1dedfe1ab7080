/*
 * Builds the arguments that run a named shortcut, and splits the tool's listing into sorted names.
 * Both treat the same characters as line breaks, so no name accepted by command can span two
 * lines.
 */
#include "HarbrixKit/utilities/NameOrder.h"
#include "HarbrixKit/utilities/ShortcutRun.h"

#include <QCollator>

#include <algorithm>

namespace HarbrixKit::ShortcutRun {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t code = c.unicode();
    // LF, VT, FF, CR, NEL and the Unicode line and paragraph separators.
    return (code >= 0x000A && code <= 0x000D) || code == 0x0085 || code == 0x2028 || code == 0x2029;
}

// Space separators and tab; line breaks are handled apart.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

std::optional<Command> command(const QString &name)
{
    const QString trimmed = name.trimmed();
    // trimmed() strips outer line breaks as well, so "Foo\n" runs as "Foo" while "A\nB" is
    // refused.
    if (trimmed.isEmpty() || std::any_of(trimmed.cbegin(), trimmed.cend(), isLineBreak))
        return std::nullopt;
    return Command{executable.toString(), {QStringLiteral("run"), trimmed}};
}

QStringList parseList(const QString &output)
{
    QStringList names;
    QString line;
    const auto takeLine = [&] {
        const QString name = trimmedBlanks(line);
        if (!name.isEmpty())
            names.append(name);
        line.clear();
    };
    for (const QChar c : output) {
        if (isLineBreak(c))
            takeLine();
        else
            line.append(c);
    }
    // Flushes the last line, which needs no trailing break.
    takeLine();

    const QCollator collator = HarbrixKit::nameCollator();
    // A stable sort keeps the listing's order for names the collator calls equal, such as "Foo"
    // and "foo".
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

} // namespace HarbrixKit::ShortcutRun
