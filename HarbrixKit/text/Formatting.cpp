/*
 * Formats byte counts, percentages, size changes and name lists in one process-wide locale kept in
 * a lock-guarded shared instance. bytes reads that locale once and hands it to magnitude, which
 * walks up the decimal units and lets number drop trailing zeros. sizeChange turns the ratio into
 * whole percent and builds its text through percent and the current strings table.
 */
#include "HarbrixKit/text/Formatting.h"

#include "HarbrixKit/config/StringsTable.h"

#include <QReadWriteLock>

#include <cmath>
#include <cstdlib>

namespace HarbrixKit::Formatting {

namespace {

struct Shared
{
    // Readers take the lock shared and setLocale takes it exclusively, so a locale replaced at
    // start-up is never read half-written.
    QReadWriteLock lock;
    QLocale locale{QStringLiteral("en_US")};
};

Shared &shared()
{
    // A function-local static, built on first call; that start is thread-safe.
    static Shared instance;
    return instance;
}

// Larger units carry more fraction digits: whole kilobytes, megabytes to one
// place, anything larger to two; trailing zeros are dropped.
struct Unit
{
    const char *name;
    int fractionDigits;
};

const Unit units[] = {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}};

QString number(const QLocale &locale, double value, int fractionDigits)
{
    // Fixed notation with exactly fractionDigits places, so 1.5 in MB first reads "1.5" and 2.0 in
    // GB first reads "2.00".
    QString text = locale.toString(value, 'f', fractionDigits);
    // Only trims when there is a fraction; otherwise "10" in KB would lose a meaningful zero and
    // read "1".
    if (fractionDigits > 0) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
    }
    return text;
}

QString magnitude(quint64 count, const QLocale &locale)
{
    if (count < 1000)
        return locale.toString(count) + (count == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    // Example: 999,600 bytes is 999.6 KB, which rounds to 1000, so the loop moves on to 0.9996 MB,
    // which rounds to 1.0 and is trimmed to "1 MB".
    double scaled = double(count) / 1000;
    for (std::size_t i = 0; i < std::size(units); ++i) {
        const double factor = std::pow(10.0, units[i].fractionDigits);
        const double rounded = std::round(scaled * factor) / factor;
        // A value that rounds up to 1000 is shown in the next unit.
        if (rounded < 1000 || i + 1 == std::size(units))
            return number(locale, rounded, units[i].fractionDigits) + u' ' + QLatin1String(units[i].name);
        scaled /= 1000;
    }
    // The last unit always returns inside the loop; this only satisfies the return type.
    return {};
}

} // namespace

QLocale locale()
{
    Shared &s = shared();
    QReadLocker lock(&s.lock);
    return s.locale;
}

void setLocale(const QLocale &value)
{
    Shared &s = shared();
    QWriteLocker lock(&s.lock);
    s.locale = value;
}

QString bytes(qint64 count)
{
    if (count == 0)
        return StringsTable::current().text(QStringLiteral("unit.zeroKB"), QStringLiteral("0 KB"));
    const QLocale loc = locale();
    // Negating in unsigned arithmetic keeps the lowest qint64 representable: it becomes 2^63
    // instead of overflowing.
    const QString text = magnitude(count < 0 ? 0 - quint64(count) : quint64(count), loc);
    return count < 0 ? loc.negativeSign() + text : text;
}

std::optional<QString> sizeChange(qint64 oldSize, qint64 newSize)
{
    if (oldSize < 1)
        return std::nullopt;
    // Example: 80 to 100 gives 20/80·100 = 25, "25% larger"; 100 to 99.6 would round to 0, "About
    // the same size".
    const double change = std::round(double(newSize - oldSize) / double(oldSize) * 100);
    const StringsTable table = StringsTable::current();
    if (change == 0)
        return table.text(QStringLiteral("size.same"), QStringLiteral("About the same size"));
    if (change < 0)
        return table.text(QStringLiteral("size.smaller"), QStringLiteral("%@ smaller"), {percent(qint64(-change))});
    return table.text(QStringLiteral("size.larger"), QStringLiteral("%@ larger"), {percent(qint64(change))});
}

QString joinedList(const QStringList &names, const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates).createSeparatedList(names);
    return locale.createSeparatedList(names);
}

QString percent(qint64 value)
{
    const QLocale loc = locale();
    // The locale's own percent sign is appended with no space between.
    return loc.toString(value) + loc.percent();
}

} // namespace HarbrixKit::Formatting
