/*
 * Reads a title's leading unread marker as badge text: a bullet for a bullet mark, a number capped
 * at "99+" for a bracketed count, and nothing otherwise.
 */
#include "SiteAppCore/webcontent/TitleCount.h"

namespace SiteAppCore::TitleCount {

std::optional<QString> badge(const QString &title)
{
    static const QString bullet(QChar(0x2022));

    qsizetype start = 0;
    while (start < title.size() && title.at(start) == u' ')
        ++start;
    const QString rest = title.mid(start);
    if (rest.startsWith(QStringLiteral("* ")) || rest.startsWith(bullet + u' '))
        return bullet;

    if (rest.isEmpty() || (rest.at(0) != u'(' && rest.at(0) != u'['))
        return std::nullopt;
    const QChar closing = rest.at(0) == u'(' ? u')' : u']';
    const qsizetype end = rest.indexOf(closing, 1);
    if (end < 0)
        return std::nullopt;

    const QString inner = rest.mid(1, end - 1);
    QString digits = inner;
    // Commas and dots go before the digit test, so "(1,234)" gives 1234 and then "99+".
    digits.remove(u',').remove(u'.');
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }

    bool fits = false;
    const qint64 count = digits.toLongLong(&fits, 10);
    // A digit run too long for qint64 still shows as "99+".
    if (!fits)
        return QStringLiteral("99+");
    // Only a bare bracket such as "(2024)" counts as a year; "(2,024)" differs from inner and
    // shows "99+".
    const bool looksLikeYear = digits.size() == 4 && digits == inner && count >= 1900 && count <= 2099;
    if (looksLikeYear || count == 0)
        return std::nullopt;
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

} // namespace SiteAppCore::TitleCount
