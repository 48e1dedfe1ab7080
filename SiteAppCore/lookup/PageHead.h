#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QByteArray;

namespace SiteAppCore {

// What a page's head offers: its link, meta and base tags and its title, read
// with regular expressions from the text before "</head". Every operation is
// pure and may run on any thread.
struct PageHead
{
    struct Tag
    {
        // Names lower-cased; values entity-decoded, otherwise as written.
        QMap<QString, QString> attributes;
        bool isBase = false;

        friend bool operator==(const Tag &, const Tag &) = default;
    };

    QList<Tag> tags;         // in the order they stand in the head
    std::optional<QString> title; // markup removed; neither trimmed nor decoded

    friend bool operator==(const PageHead &, const PageHead &) = default;

    [[nodiscard]] static PageHead parse(const QString &html);
    // The attributes of one tag's text, from its "<" to its ">".
    [[nodiscard]] static QMap<QString, QString> attributes(const QString &tagText);
    [[nodiscard]] static QString decodeEntities(const QString &text);

    // The `content` of the first tag whose `attribute`, lower-cased, equals
    // `wanted` (given in lower case).
    [[nodiscard]] static std::optional<QString> metaContent(const QList<Tag> &tags,
                                                            const QString &attribute,
                                                            const QString &wanted);

    // Icon candidates without svg ones, largest declared size first.
    [[nodiscard]] static QList<QUrl> iconLinks(const QList<Tag> &tags, const QUrl &base);
    // Touch-icon candidates, in page order.
    [[nodiscard]] static QList<QUrl> touchIconLinks(const QList<Tag> &tags, const QUrl &base);
    // Web app manifest candidates, in page order.
    [[nodiscard]] static QList<QUrl> manifestLinks(const QList<Tag> &tags, const QUrl &base);

    [[nodiscard]] static QStringList relWords(const Tag &tag);
    // The largest width the tag's `sizes` declares, 0 when none.
    [[nodiscard]] static qint64 largestSize(const Tag &tag);

    // The largest pixel width among the raster images in the data that decode
    // within the allocation limit; absent when there is none.
    [[nodiscard]] static std::optional<qint64> pixelWidth(const QByteArray &data);

    // A reference resolved against `base`; absent when it does not parse.
    [[nodiscard]] static std::optional<QUrl> resolve(const QString &reference, const QUrl &base);
};

} // namespace SiteAppCore
