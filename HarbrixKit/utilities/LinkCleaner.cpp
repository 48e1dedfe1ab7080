/*
 * Strips tracking items from a link's query by editing its text rather than a parsed QUrl. partsOf
 * splits the link around the query, itemsOf and nameOf split the query into items and names, and
 * isTracking judges each name. clean rebuilds the link from the kept items, and trackingCount only
 * counts.
 */
#include "HarbrixKit/utilities/LinkCleaner.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace HarbrixKit::LinkCleaner {

namespace {

const QSet<QString> &trackingNames()
{
    static const QSet<QString> names = {
        QStringLiteral("utm_source"), QStringLiteral("utm_medium"), QStringLiteral("utm_campaign"),
        QStringLiteral("utm_term"), QStringLiteral("utm_content"), QStringLiteral("utm_id"),
        QStringLiteral("fbclid"), QStringLiteral("gclid"), QStringLiteral("dclid"),
        QStringLiteral("gbraid"), QStringLiteral("wbraid"), QStringLiteral("msclkid"),
        QStringLiteral("yclid"), QStringLiteral("twclid"), QStringLiteral("ttclid"),
        QStringLiteral("igshid"), QStringLiteral("li_fat_id"), QStringLiteral("mc_cid"),
        QStringLiteral("mc_eid"), QStringLiteral("_hsenc"), QStringLiteral("_hsmi"),
        QStringLiteral("mkt_tok"), QStringLiteral("oly_anon_id"), QStringLiteral("oly_enc_id"),
        QStringLiteral("vero_id"), QStringLiteral("srsltid"),
    };
    return names;
}

// A link's text around its query: what comes before the "?", the query as
// written, and what follows it (the fragment with its "#").
struct Parts
{
    QString head;
    QString query;
    QString tail;
};

// The parts of a link with a query, or nothing for a link without one or
// one that cannot be taken apart.
std::optional<Parts> partsOf(const QString &link)
{
    // Only the validity check uses QUrl; the parts come from the raw text.
    if (!QUrl(link).isValid())
        return std::nullopt;
    const qsizetype hash = link.indexOf(u'#');
    const qsizetype question = link.indexOf(u'?');
    // A "?" after a "#" belongs to the fragment, so such a link has no query.
    if (question < 0 || (hash >= 0 && hash < question))
        return std::nullopt;
    const qsizetype end = hash < 0 ? link.size() : hash;
    return Parts{link.left(question), link.mid(question + 1, end - question - 1), link.mid(end)};
}

QStringList itemsOf(const QString &query)
{
    // An empty query has no items, so "a?" has nothing to remove and is returned unchanged.
    return query.isEmpty() ? QStringList() : query.split(u'&');
}

QString nameOf(const QString &item)
{
    // The name is the text before the first "="; an item without "=" is all name.
    return item.section(u'=', 0, 0);
}

} // namespace

bool isTracking(const QString &name)
{
    // Lowercasing first lets "UTM_Source" or "FBCLID" match the lowercase list.
    const QString lower = name.toLower();
    return lower.startsWith(QStringLiteral("utm_")) || trackingNames().contains(lower);
}

QString clean(const QString &link)
{
    const std::optional<Parts> parts = partsOf(link);
    if (!parts)
        return link;
    const QStringList items = itemsOf(parts->query);
    QStringList kept;
    for (const QString &item : items) {
        if (!isTracking(nameOf(item)))
            kept.append(item);
    }
    // Returning the input itself keeps the spelling of an untouched link exactly as given.
    if (kept.size() == items.size())
        return link;

    const QString cleaned = parts->head + (kept.isEmpty() ? QString() : u'?' + kept.join(u'&')) + parts->tail;
    return QUrl(cleaned).isValid() ? cleaned : link;
}

int trackingCount(const QString &link)
{
    const std::optional<Parts> parts = partsOf(link);
    if (!parts)
        return 0;
    int count = 0;
    for (const QString &item : itemsOf(parts->query))
        count += isTracking(nameOf(item)) ? 1 : 0;
    return count;
}

} // namespace HarbrixKit::LinkCleaner
