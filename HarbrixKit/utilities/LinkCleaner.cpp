#include "HarbrixKit/utilities/LinkCleaner.h"

#include <QSet>
#include <QStringList>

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

// The encoded query items ("name=value" or "name"), or nothing without a query.
std::optional<QStringList> queryItems(const QUrl &url)
{
    if (!url.isValid() || !url.hasQuery())
        return std::nullopt;
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty())
        return QStringList();
    return query.split(u'&');
}

QString nameOf(const QString &item)
{
    return item.section(u'=', 0, 0);
}

} // namespace

bool isTracking(const QString &name)
{
    const QString lower = name.toLower();
    return lower.startsWith(QStringLiteral("utm_")) || trackingNames().contains(lower);
}

QUrl clean(const QUrl &url)
{
    const std::optional<QStringList> items = queryItems(url);
    if (!items)
        return url;
    QStringList kept;
    for (const QString &item : *items) {
        if (!isTracking(nameOf(item)))
            kept.append(item);
    }
    if (kept.size() == items->size())
        return url;

    QUrl cleaned = url;
    if (kept.isEmpty())
        cleaned.setQuery(QString());
    else
        cleaned.setQuery(kept.join(u'&'), QUrl::StrictMode);
    return cleaned.isValid() ? cleaned : url;
}

int trackingCount(const QUrl &url)
{
    const std::optional<QStringList> items = queryItems(url);
    if (!items)
        return 0;
    int count = 0;
    for (const QString &item : *items)
        count += isTracking(nameOf(item)) ? 1 : 0;
    return count;
}

} // namespace HarbrixKit::LinkCleaner
