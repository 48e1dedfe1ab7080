/*
 * Reads a whole number strictly. The characters are checked by hand first, so spaces, non-ASCII
 * digits and a lone sign are refused; after that, toLongLong only fails for values outside the
 * signed 64-bit range.
 */
#include "SiteAppCore/DecimalInteger.h"

namespace SiteAppCore {

std::optional<qint64> decimalInteger(const QString &text)
{
    const qsizetype digitsFrom = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (text.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace SiteAppCore
