/*
 * Reads a page's head. Parse cuts the text at the first "</head", removes comments, takes each
 * link, meta or base tag whose closing ">" a single right-to-left scan has found, and keeps the
 * first title. The other functions work on the parsed tags: they build attribute maps, decode
 * character references, find meta content, and list icon or manifest links resolved against a
 * base. PixelWidth decodes image data to measure it. Patterns are compiled per thread, and the
 * entity table is one shared static.
 */
#include "SiteAppCore/lookup/PageHead.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace SiteAppCore {

namespace {

// Icons larger than this are not decoded: 4096 by 4096, 64 MiB as 32-bit pixels.
constexpr qint64 largestDecodedPixels = 4096 * 4096;

// Unicode properties make \s and \b treat non-ASCII text the Unicode way. Case is ignored only
// where tag names are matched.
QRegularExpression compiled(const QString &pattern, bool caseInsensitive)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

// Each pattern is compiled once per thread, so threads never share an engine.

const QRegularExpression &commentPattern()
{
    // The match is lazy, so each comment ends at its first "-->". An unclosed "<!--" matches
    // nothing and stays in the text.
    thread_local const QRegularExpression pattern = compiled(QStringLiteral(R"re(<!--[\s\S]*?-->)re"), false);
    return pattern;
}

const QRegularExpression &tagStartPattern()
{
    thread_local const QRegularExpression pattern = compiled(QStringLiteral(R"re(<(?:link|meta|base)\b)re"), true);
    return pattern;
}

const QRegularExpression &titlePattern()
{
    // Matches the first title element, up to its first "</title>". Without a closing tag there is
    // no title.
    thread_local const QRegularExpression pattern = compiled(QStringLiteral(R"re(<title\b[^>]*>[\s\S]*?</title>)re"), true);
    return pattern;
}

const QRegularExpression &markupPattern()
{
    thread_local const QRegularExpression pattern = compiled(QStringLiteral(R"re(<[^>]*>)re"), false);
    return pattern;
}

const QRegularExpression &attributePattern()
{
    thread_local const QRegularExpression pattern = compiled(
        QStringLiteral(R"re(([a-zA-Z:-]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"), false);
    return pattern;
}

const QRegularExpression &referencePattern()
{
    thread_local const QRegularExpression pattern = compiled(
        QStringLiteral(R"re(&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);)re"), false);
    return pattern;
}

const QHash<QString, QChar> &entityTable()
{
    // A small fixed set; any other named reference is left as written. Nbsp becomes a plain space.
    static const QHash<QString, QChar> table{
        {QStringLiteral("amp"), u'&'},
        {QStringLiteral("quot"), u'"'},
        {QStringLiteral("apos"), u'\''},
        {QStringLiteral("lt"), u'<'},
        {QStringLiteral("gt"), u'>'},
        {QStringLiteral("nbsp"), u' '},
        {QStringLiteral("ndash"), QChar(0x2013)},
        {QStringLiteral("mdash"), QChar(0x2014)},
        {QStringLiteral("hellip"), QChar(0x2026)},
        {QStringLiteral("lsquo"), QChar(0x2018)},
        {QStringLiteral("rsquo"), QChar(0x2019)},
        {QStringLiteral("ldquo"), QChar(0x201C)},
        {QStringLiteral("rdquo"), QChar(0x201D)},
        {QStringLiteral("middot"), QChar(0x00B7)},
        {QStringLiteral("copy"), QChar(0x00A9)},
        {QStringLiteral("reg"), QChar(0x00AE)},
        {QStringLiteral("trade"), QChar(0x2122)},
    };
    return table;
}

// Named references are matched without regard to case, so "&AMP;" gives "&". Numeric ones are read
// in base 10 or 16: "#x41" gives 65, which is "A". Values past 0x10FFFF, surrogates and numbers
// toUInt rejects give nothing, and the caller then keeps the text.
std::optional<QString> replacement(QStringView body)
{
    if (!body.startsWith(u'#')) {
        const auto found = entityTable().constFind(body.toString().toLower());
        if (found == entityTable().constEnd())
            return std::nullopt;
        return QString(*found);
    }
    const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
    bool ok = false;
    const uint value = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (!ok || value >= 0x110000 || surrogate)
        return std::nullopt;
    const char32_t character = value;
    return QString::fromUcs4(&character, 1);
}

// An optional sign and decimal digits, within 64 bits.
std::optional<qint64> decimal(QStringView text)
{
    // The sign is stripped only for the digit check. toLongLong reads it, so "-5" is -5, and a
    // value beyond 64 bits fails.
    const QStringView digits = text.startsWith(u'+') || text.startsWith(u'-') ? text.mid(1) : text;
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// For each position, where a tag whose attributes begin there ends: the index
// of the first ">" outside quoted values, or -1 when the tag never closes. A
// tag is thus what <(?:link|meta|base)\b(?:[^>"']|"[^"]*"|'[^']*')*> matches.
// Worked out in one pass from the right: a regular expression would rescan
// the rest of the head for every tag left open, minutes on a hostile page.
std::vector<qsizetype> tagEnds(QStringView text)
{
    // The vector has one slot more than the text, left at -1, so ends[i + 1] is defined at the
    // last character.
    std::vector<qsizetype> ends(text.size() + 1, -1);
    qsizetype nextDoubleQuote = -1;
    qsizetype nextSingleQuote = -1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        // A quote opens a value that ends at the next quote of the same kind, so the tag's end is
        // taken from just past that partner; with no partner the tag never closes. For x="a>b">
        // the ">" at 4 is skipped and ends[0] is 7.
        if (c == u'>')
            ends[i] = i;
        else if (c == u'"')
            ends[i] = nextDoubleQuote < 0 ? -1 : ends[nextDoubleQuote + 1];
        else if (c == u'\'')
            ends[i] = nextSingleQuote < 0 ? -1 : ends[nextSingleQuote + 1];
        else
            ends[i] = ends[i + 1];

        if (c == u'"')
            nextDoubleQuote = i;
        else if (c == u'\'')
            nextSingleQuote = i;
    }
    return ends;
}

// Keeps the tags' order. Empty and "data:" hrefs are dropped, as are references that do not
// resolve.
QList<QUrl> resolvedLinks(const QList<const PageHead::Tag *> &tags, const QUrl &base)
{
    QList<QUrl> links;
    for (const PageHead::Tag *tag : tags) {
        const QString href = tag->attributes.value(QStringLiteral("href"));
        if (href.isEmpty() || href.startsWith(QLatin1String("data:")))
            continue;
        if (const std::optional<QUrl> link = PageHead::resolve(href, base))
            links.append(*link);
    }
    return links;
}

} // namespace

PageHead PageHead::parse(const QString &html)
{
    const qsizetype end = html.indexOf(QLatin1String("</head"), 0, Qt::CaseInsensitive);
    QString head = end < 0 ? html : html.left(end);
    // Comments are removed before the scan, so tags inside them are never taken, and ends are
    // worked out on this stripped text.
    head.remove(commentPattern());

    PageHead result;
    const std::vector<qsizetype> ends = tagEnds(head);
    qsizetype taken = 0;
    for (auto starts = tagStartPattern().globalMatch(head); starts.hasNext();) {
        const QRegularExpressionMatch start = starts.next();
        // The end is looked up just past the tag name, where the attributes begin. capturedEnd is
        // at most the text's size, which the extra slot covers.
        const qsizetype end = ends[start.capturedEnd()];
        // A start inside a tag already taken, such as "<meta" in a quoted value, is skipped. So is
        // one whose tag never closes, and scanning goes on after it.
        if (start.capturedStart() < taken || end < 0)
            continue;
        const QString text = head.mid(start.capturedStart(), end + 1 - start.capturedStart());
        result.tags.append(Tag{attributes(text), text.startsWith(QLatin1String("<base"), Qt::CaseInsensitive)});
        taken = end + 1;
    }
    const QRegularExpressionMatch title = titlePattern().match(head);
    // The match includes the title tags themselves, which the markup removal strips along with any
    // inner tags: "<title>A <b>B</b></title>" gives "A B".
    if (title.hasMatch())
        result.title = title.captured().remove(markupPattern());
    return result;
}

QMap<QString, QString> PageHead::attributes(const QString &tagText)
{
    QMap<QString, QString> attributes;
    for (auto matches = attributePattern().globalMatch(tagText); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        QString value;
        for (int group = 2; group <= 4; ++group) {
            if (match.capturedStart(group) >= 0) {
                value = match.captured(group);
                break;
            }
        }
        attributes.insert(match.captured(1).toLower(), decodeEntities(value));
    }
    return attributes;
}

// References are decoded in one pass, so "&amp;lt;" gives "&lt;" and not "<". Unknown ones are
// copied unchanged.
QString PageHead::decodeEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString decoded;
    qsizetype copied = 0;
    for (auto matches = referencePattern().globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        decoded += QStringView(text).mid(copied, match.capturedStart() - copied);
        const std::optional<QString> character = replacement(match.capturedView(1));
        decoded += character ? QStringView(*character) : match.capturedView();
        copied = match.capturedEnd();
    }
    decoded += QStringView(text).mid(copied);
    return decoded;
}

std::optional<QString> PageHead::metaContent(const QList<Tag> &tags, const QString &attribute,
                                             const QString &wanted)
{
    for (const Tag &tag : tags) {
        const auto value = tag.attributes.constFind(attribute);
        // The first tag with the wanted value decides: if it lacks content, the result is absent
        // even when a later tag has content. The attribute name must be given in lower case.
        if (value == tag.attributes.constEnd() || value->toLower() != wanted)
            continue;
        const auto content = tag.attributes.constFind(QStringLiteral("content"));
        if (content == tag.attributes.constEnd())
            return std::nullopt;
        return *content;
    }
    return std::nullopt;
}

QList<QUrl> PageHead::iconLinks(const QList<Tag> &tags, const QUrl &base)
{
    QList<const Tag *> icons;
    for (const Tag &tag : tags) {
        // This matches the whole word, so "shortcut icon" counts and "apple-touch-icon" does not.
        if (!relWords(tag).contains(QLatin1String("icon")))
            continue;
        const bool svgType = tag.attributes.value(QStringLiteral("type")).contains(QLatin1String("svg"));
        const bool svgFile = tag.attributes.value(QStringLiteral("href")).toLower().endsWith(QLatin1String(".svg"));
        if (!svgType && !svgFile)
            icons.append(&tag);
    }
    // The sort is stable, so tags that declare equal sizes, or none (0), keep page order.
    // Undeclared ones follow any with a positive size.
    std::stable_sort(icons.begin(), icons.end(),
                     [](const Tag *a, const Tag *b) { return largestSize(*a) > largestSize(*b); });
    return resolvedLinks(icons, base);
}

QList<QUrl> PageHead::touchIconLinks(const QList<Tag> &tags, const QUrl &base)
{
    QList<const Tag *> icons;
    for (const Tag &tag : tags) {
        const QStringList words = relWords(tag);
        // This is a prefix match, so "apple-touch-icon-precomposed" counts too. Svg files are not
        // filtered here.
        if (std::any_of(words.begin(), words.end(),
                        [](const QString &word) { return word.startsWith(QLatin1String("apple-touch-icon")); }))
            icons.append(&tag);
    }
    return resolvedLinks(icons, base);
}

QList<QUrl> PageHead::manifestLinks(const QList<Tag> &tags, const QUrl &base)
{
    QList<const Tag *> manifests;
    for (const Tag &tag : tags) {
        if (relWords(tag).contains(QLatin1String("manifest")))
            manifests.append(&tag);
    }
    return resolvedLinks(manifests, base);
}

QStringList PageHead::relWords(const Tag &tag)
{
    return tag.attributes.value(QStringLiteral("rel")).toLower().split(u' ', Qt::SkipEmptyParts);
}

qint64 PageHead::largestSize(const Tag &tag)
{
    std::optional<qint64> largest;
    const QString sizes = tag.attributes.value(QStringLiteral("sizes")).toLower();
    // Each "WxH" piece gives W. For "16x16 32X32 any", the x is lower-cased first, so the pieces
    // yield 16 and 32, "any" yields nothing, and the result is 32.
    for (const QString &piece : sizes.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = piece.split(u'x', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        if (const std::optional<qint64> width = decimal(parts.first()))
            largest = std::max(largest.value_or(*width), *width);
    }
    return largest.value_or(0);
}

std::optional<qint64> PageHead::pixelWidth(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    // Only raster images: a vector file is a document, not a picture of known size.
    const QByteArray format = reader.format();
    if (format.isEmpty() || format.startsWith("svg"))
        return std::nullopt;

    std::optional<qint64> widest;
    const int count = std::max(reader.imageCount(), 1);
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !reader.jumpToImage(index))
            break;
        const QSize size = reader.size();
        // Width times height is formed in 64 bits, so a claimed 65536 by 65536 cannot overflow
        // int. Frames over the limit are skipped, not read.
        if (!size.isValid() || qint64(size.width()) * size.height() > largestDecodedPixels)
            continue;
        // Decoded, so a picture that claims a size but cannot be drawn is not taken.
        const QImage image = reader.read();
        if (!image.isNull())
            widest = std::max(widest.value_or(0), qint64(image.width()));
    }
    return widest;
}

std::optional<QUrl> PageHead::resolve(const QString &reference, const QUrl &base)
{
    const QUrl relative(reference);
    if (!relative.isValid())
        return std::nullopt;
    const QUrl resolved = base.resolved(relative);
    if (!resolved.isValid() || resolved.isRelative())
        return std::nullopt;
    return resolved;
}

} // namespace SiteAppCore
