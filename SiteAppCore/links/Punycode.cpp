/*
 * Turns one label into its punycode form. Code points below 128 are copied in order, followed by
 * "-" when there were any. Each larger code point, smallest first, is then added as a delta
 * written in base-36 digits, with a bias that is adapted after each one. "abc" gives "abc-" and an
 * empty label gives "".
 */
#include "SiteAppCore/links/Punycode.h"

#include <QList>

#include <algorithm>
#include <limits>

namespace SiteAppCore {

namespace {

constexpr qint64 base = 36;
constexpr qint64 tMin = 1;
constexpr qint64 tMax = 26;
constexpr qint64 skew = 38;
constexpr qint64 damp = 700;
constexpr qint64 initialBias = 72;
constexpr qint64 initialN = 128;

// Values 0 to 25 map to "a" to "z" and 26 to 35 map to "0" to "9", so digit(27) is "1".
char digit(qint64 value)
{
    return value < 26 ? char('a' + value) : char('0' + value - 26);
}

qint64 adapt(qint64 delta, qint64 points, bool first)
{
    delta = first ? delta / damp : delta / 2;
    delta += delta / points;
    qint64 k = 0;
    while (delta > ((base - tMin) * tMax) / 2) {
        delta /= base - tMin;
        k += base;
    }
    return k + (base - tMin + 1) * delta / (delta + skew);
}

} // namespace

QString punycodeEncode(const QString &label)
{
    const QList<uint> input = label.toUcs4();
    QString output;
    for (uint c : input) {
        if (c < initialN)
            output += QChar(c);
    }
    const qint64 basic = output.size();
    if (basic > 0)
        output += u'-';

    qint64 n = initialN;
    qint64 delta = 0;
    qint64 bias = initialBias;
    qint64 handled = basic;
    // Each pass takes m, the smallest code point not yet reached. Delta then advances by the
    // positions skipped for every step from n to m.
    while (handled < input.size()) {
        qint64 m = std::numeric_limits<qint64>::max();
        for (uint c : input) {
            if (c >= n)
                m = std::min<qint64>(m, c);
        }
        delta += (m - n) * (handled + 1);
        n = m;
        for (uint c : input) {
            if (c < n)
                ++delta;
            if (c != n)
                continue;
            qint64 q = delta;
            for (qint64 k = base;; k += base) {
                // The threshold is k - bias clamped to 1..26: with bias 72, k = 36 gives 1 and k =
                // 108 gives 26.
                const qint64 t = k <= bias ? tMin : (k >= bias + tMax ? tMax : k - bias);
                if (q < t)
                    break;
                output += QLatin1Char(digit(t + (q - t) % (base - t)));
                q = (q - t) / (base - t);
            }
            output += QLatin1Char(digit(q));
            bias = adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return output;
}

} // namespace SiteAppCore
