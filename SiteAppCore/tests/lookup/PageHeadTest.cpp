/*
 * Tests PageHead, which scans an HTML page's head without a full parser. parse collects link, meta
 * and base tags with their attributes, along with the first title. Static helpers then read those
 * tags: meta content, declared icon sizes, rel words, and icon, touch-icon and manifest links
 * resolved against a base address. Another helper gives the pixel width of downloaded picture
 * bytes. The picture bytes come from TestImages.
 */
#include "SiteAppCore/lookup/PageHead.h"

#include "TestImages.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace SiteAppCore;

namespace {

// Two folders deep, so "x.png", "../x.png" and "/x.png" resolve to three different addresses.
const QUrl base(QStringLiteral("https://example.com/a/b/page.html"));

// A tag without href gives an empty string, so each tag still shows in order.
QStringList hrefs(const PageHead &head)
{
    QStringList result;
    for (const PageHead::Tag &tag : head.tags)
        result.append(tag.attributes.value(QStringLiteral("href")));
    return result;
}

QStringList strings(const QList<QUrl> &urls)
{
    QStringList result;
    for (const QUrl &url : urls)
        result.append(url.toString());
    return result;
}

// Yields a default Tag when parse finds zero or several tags, so the helper under test sees a tag
// with no attributes.
PageHead::Tag onlyTag(const QString &html)
{
    const PageHead head = PageHead::parse(html);
    return head.tags.size() == 1 ? head.tags.first() : PageHead::Tag{};
}

} // namespace

// The cases expect the scan to stop at "</head" or "</header" in any case, or to run to the end of
// the text. Tags inside a closed comment are hidden, but an unclosed comment hides nothing. Only
// link, meta and base names count, in any case, and the name must end at a word boundary.
TEST(PageHead, CollectsTheTagsBeforeTheEndOfTheHeadOutsideComments)
{
    const struct
    {
        const char *what;
        QString html;
        QStringList hrefs;
    } cases[] = {
        {"no end of head: the whole text", QStringLiteral("<link rel=icon href=a><body><link rel=icon href=b>"),
         {QStringLiteral("a"), QStringLiteral("b")}},
        {"end of head in capitals", QStringLiteral("<link rel=icon href=a></HEAD><link rel=icon href=b>"),
         {QStringLiteral("a")}},
        {"a closing header element ends it too", QStringLiteral("<link rel=icon href=a></header><link rel=icon href=b>"),
         {QStringLiteral("a")}},
        {"a commented tag is not collected",
         QStringLiteral("<!-- <link rel=icon href=x> --><link rel=icon href=y>"), {QStringLiteral("y")}},
        {"an unclosed comment hides nothing", QStringLiteral("<!-- <link rel=icon href=x>"), {QStringLiteral("x")}},
        {"only link, meta and base tags",
         QStringLiteral("<script href=s></script><linked href=l><META href=m><Base href=b>"),
         {QStringLiteral("m"), QStringLiteral("b")}},
        {"a quoted > does not end the tag", QStringLiteral("<link title=\"a > b\" href=\"c\">"), {QStringLiteral("c")}},
        {"an unclosed quote spoils only its own tag",
         QStringLiteral("<link href=\"a><link href=b>"), {QStringLiteral("b")}},
        {"quotes of the other kind inside a value", QStringLiteral("<link title=\"it's\" href=a><link href='b\"'>"),
         {QStringLiteral("a"), QStringLiteral("b\"")}},
        {"a tag quoted inside another is part of it", QStringLiteral("<link title=\"<meta href=x>\" href=a>"),
         {QStringLiteral("a")}},
        {"an open tag runs on to the next >", QStringLiteral("<meta href=a <link href=b><base href=c>"),
         {QStringLiteral("b"), QStringLiteral("c")}},
        {"a name must end at a word boundary", QStringLiteral("<linked href=a><link-x href=b>"), {QStringLiteral("b")}},
    };
    // Worked row: "<meta href=a <link href=b>" runs on to the first ">", so the inner link is part
    // of the meta tag. The meta tag's later href wins, giving "b".
    for (const auto &c : cases)
        EXPECT_EQ(hrefs(PageHead::parse(c.html)), c.hrefs) << c.what;
}

// Base tags are flagged whatever their case.
TEST(PageHead, MarksBaseTags)
{
    const PageHead head = PageHead::parse(QStringLiteral("<BASE href=/x/><link rel=icon href=a>"));
    ASSERT_EQ(head.tags.size(), 2);
    EXPECT_TRUE(head.tags[0].isBase);
    EXPECT_FALSE(head.tags[1].isBase);
}

// attributes lower-cases names and keeps values as written, quoted either way or unquoted. It
// decodes character references and lets a later duplicate win. It allows spaces around "=" without
// trimming values, and drops attributes that have no value.
TEST(PageHead, ReadsAttributes)
{
    using Map = QMap<QString, QString>;
    const struct
    {
        const char *what;
        QString tag;
        Map attributes;
    } cases[] = {
        {"names lower-cased, values as written", QStringLiteral("<LINK REL=\"Icon\" HREF='/A.png'>"),
         Map{{QStringLiteral("rel"), QStringLiteral("Icon")}, {QStringLiteral("href"), QStringLiteral("/A.png")}}},
        {"a > inside quotes, then an unquoted value",
         QStringLiteral("<meta content=\"a > b\" name=description>"),
         Map{{QStringLiteral("content"), QStringLiteral("a > b")}, {QStringLiteral("name"), QStringLiteral("description")}}},
        {"escaped ampersand decoded", QStringLiteral("<link href=\"/i?x=1&amp;y=2\">"),
         Map{{QStringLiteral("href"), QStringLiteral("/i?x=1&y=2")}}},
        {"the later of two wins", QStringLiteral("<link href=a href=b>"), Map{{QStringLiteral("href"), QStringLiteral("b")}}},
        {"spaces around =, value not trimmed", QStringLiteral("<meta name = ' x '>"),
         Map{{QStringLiteral("name"), QStringLiteral(" x ")}}},
        {"a bare flag is not recorded", QStringLiteral("<link crossorigin rel=icon>"),
         Map{{QStringLiteral("rel"), QStringLiteral("icon")}}},
        {"digits cut a name", QStringLiteral("<meta x1y=\"v\">"), Map{{QStringLiteral("y"), QStringLiteral("v")}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageHead::attributes(c.tag), c.attributes) << c.what;
}

// decodeEntities handles decimal and hexadecimal numbers and a fixed set of names in any case, and
// needs the closing semicolon. It decodes in a single pass, so "&amp;lt;" becomes "&lt;".
// Surrogates, values past U+10FFFF, numbers too long for 32 bits and unknown names stay as
// written. "&#0;" gives the null character.
TEST(PageHead, DecodesCharacterReferencesOnce)
{
    const struct
    {
        const char *what;
        QString text;
        QString decoded;
    } cases[] = {
        {"hexadecimal and decimal", QStringLiteral("&#x41;&#X41;&#65;"), QStringLiteral("AAA")},
        {"names in any case", QStringLiteral("&lt;b&GT; &Amp;"), QStringLiteral("<b> &")},
        {"nbsp is an ordinary space", QStringLiteral("a&nbsp;b"), QStringLiteral("a b")},
        {"typographic names", QStringLiteral("&ldquo;&hellip;&rdquo;&mdash;&trade;"),
         QStringLiteral("\u201C\u2026\u201D\u2014\u2122")},
        {"one pass only", QStringLiteral("&amp;lt;"), QStringLiteral("&lt;")},
        {"a surrogate stays", QStringLiteral("&#xD800;"), QStringLiteral("&#xD800;")},
        {"past the last scalar stays", QStringLiteral("&#1114112;"), QStringLiteral("&#1114112;")},
        {"beyond 32 bits stays", QStringLiteral("&#99999999999;"), QStringLiteral("&#99999999999;")},
        {"the last scalar value", QStringLiteral("&#x10FFFF;"), QString::fromUcs4(U"\U0010FFFF", 1)},
        {"an unknown name stays", QStringLiteral("&bogus; &eacute;"), QStringLiteral("&bogus; &eacute;")},
        {"no semicolon, no reference", QStringLiteral("&copy 2024 &amp"), QStringLiteral("&copy 2024 &amp")},
        {"zero gives the null character", QStringLiteral("a&#0;b"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageHead::decodeEntities(c.text), c.decoded) << c.what;
}

// title is the first title element in any case, even with attributes, with inner markup removed
// but left untrimmed and undecoded. An empty element gives an empty string, while no element gives
// nothing. Titles after the head, inside comments or in "titles" tags are not seen.
TEST(PageHead, TakesTheFirstTitleWithoutMarkup)
{
    const struct
    {
        const char *what;
        QString html;
        std::optional<QString> title;
    } cases[] = {
        {"markup inside removed", QStringLiteral("<title>Two <b>Words</b></title>"), QStringLiteral("Two Words")},
        {"neither trimmed nor decoded", QStringLiteral("<TITLE lang=en>  A &amp; B </Title>"),
         QStringLiteral("  A &amp; B ")},
        {"empty title element", QStringLiteral("<title></title>"), QString()},
        {"first of two", QStringLiteral("<title>One</title><title>Two</title>"), QStringLiteral("One")},
        {"no title element", QStringLiteral("<meta name=x content=y>"), std::nullopt},
        {"a titled tag is no title", QStringLiteral("<titles>No</titles>"), std::nullopt},
        {"after the head it is not seen", QStringLiteral("</head><title>Late</title>"), std::nullopt},
        {"a commented title is not seen", QStringLiteral("<!--<title>Old</title>--><title>New</title>"),
         QStringLiteral("New")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageHead::parse(c.html).title, c.title) << c.what;
}

// The first tag whose given attribute matches the value, in any case, decides, whatever the tag
// kind. If that tag has no content, the result is empty even though a later tag carries one.
TEST(PageHead, MetaContentOfTheFirstMatchingTag)
{
    const PageHead head = PageHead::parse(QStringLiteral(
        "<meta name=\"Application-Name\">"
        "<meta name=application-name content=Later>"
        "<link property=og:site_name content=\"From a link\">"));

    EXPECT_EQ(PageHead::metaContent(head.tags, QStringLiteral("name"), QStringLiteral("application-name")), std::nullopt);
    EXPECT_EQ(PageHead::metaContent(head.tags, QStringLiteral("property"), QStringLiteral("og:site_name")),
              QStringLiteral("From a link"));
    EXPECT_EQ(PageHead::metaContent(head.tags, QStringLiteral("name"), QStringLiteral("description")), std::nullopt);

    const PageHead named = PageHead::parse(QStringLiteral("<META NAME=Application-Name CONTENT=\"News Desk\">"));
    EXPECT_EQ(PageHead::metaContent(named.tags, QStringLiteral("name"), QStringLiteral("application-name")),
              QStringLiteral("News Desk"));
}

// The width is the part before the "x" of a sizes token, and the largest token wins. Worked rows:
// "16x48" gives 16. Unquoted "16x16 32x32" gives 16 because "32x32" becomes a bare flag. "any",
// empty or missing sizes give 0.
TEST(PageHead, LargestDeclaredWidth)
{
    const struct
    {
        QString tag;
        qint64 size;
    } cases[] = {
        {QStringLiteral("<link sizes=\"16x16 32x32\">"), 32},
        {QStringLiteral("<link sizes=16x16 32x32>"), 16},
        {QStringLiteral("<link sizes=any>"), 0},
        {QStringLiteral("<link sizes=\"16x48\">"), 16},
        {QStringLiteral("<link sizes=\"X32\">"), 32},
        {QStringLiteral("<link sizes=\"x\">"), 0},
        {QStringLiteral("<link sizes=\"\">"), 0},
        {QStringLiteral("<link rel=icon>"), 0},
        {QStringLiteral("<link sizes=\"any 180x180 48x48\">"), 180},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageHead::largestSize(onlyTag(c.tag)), c.size) << c.tag.toStdString();
}

// rel words are lower-cased and split at spaces only, with empty parts dropped. A tab stays inside
// the word.
TEST(PageHead, RelWordsSplitAtSpacesOnly)
{
    EXPECT_EQ(PageHead::relWords(onlyTag(QStringLiteral("<link rel=\" Shortcut  ICON \">"))),
              QStringList({QStringLiteral("shortcut"), QStringLiteral("icon")}));
    EXPECT_EQ(PageHead::relWords(onlyTag(QStringLiteral("<link rel=\"shortcut\ticon\">"))),
              QStringList({QStringLiteral("shortcut\ticon")}));
}

// Links qualify by an "icon" rel word, which rules out apple-touch-icon and mask-icon. SVG links
// are left out by type image/svg+xml or an ".svg" ending in any case, though a bare "image/SVG"
// type is not. data: links, empty links and unparsable links are also left out. The rest sort by
// declared size, largest first, and links of equal size keep page order.
TEST(PageHead, IconLinksLargestFirstWithoutSvg)
{
    const PageHead head = PageHead::parse(QStringLiteral(
        "<link rel=icon href=small.png sizes=16x16>"
        "<link rel=\"shortcut icon\" href=plain.ico>"
        "<link rel=icon href=big.png sizes=180x180>"
        "<link rel=apple-touch-icon href=touch.png>"
        "<link rel=mask-icon href=mask.png>"
        "<link rel=icon type=image/svg+xml href=vector>"
        "<link rel=icon href=/Logo.SVG>"
        "<link rel=icon type=image/SVG href=kept.png>"
        "<link rel=icon href=\"data:image/png;base64,AAAA\">"
        "<link rel=icon href=\"\">"
        "<link rel=icon href=\"http://bad host/\">"
        "<link rel=icon href=second-plain.ico>"));

    EXPECT_EQ(strings(PageHead::iconLinks(head.tags, base)),
              QStringList({QStringLiteral("https://example.com/a/b/big.png"),
                           QStringLiteral("https://example.com/a/b/small.png"),
                           QStringLiteral("https://example.com/a/b/plain.ico"),
                           QStringLiteral("https://example.com/a/b/kept.png"),
                           QStringLiteral("https://example.com/a/b/second-plain.ico")}));
}

// Touch icons match either apple-touch-icon rel in any case and keep page order, not size order.
// data: links are left out. A manifest is any link with a "manifest" rel word, and an absolute
// address is kept as it is.
TEST(PageHead, TouchIconsAndManifestsInPageOrder)
{
    const PageHead head = PageHead::parse(QStringLiteral(
        "<link rel=apple-touch-icon-precomposed href=first.png sizes=57x57>"
        "<link rel=manifest href=/app.webmanifest>"
        "<link rel=APPLE-TOUCH-ICON href=second.png sizes=180x180>"
        "<link rel=icon href=plain.ico>"
        "<link rel=\"manifest other\" href=https://cdn.example.net/m.json>"
        "<link rel=apple-touch-icon href=\"data:image/png;base64,AAAA\">"));

    EXPECT_EQ(strings(PageHead::touchIconLinks(head.tags, base)),
              QStringList({QStringLiteral("https://example.com/a/b/first.png"),
                           QStringLiteral("https://example.com/a/b/second.png")}));
    EXPECT_EQ(strings(PageHead::manifestLinks(head.tags, base)),
              QStringList({QStringLiteral("https://example.com/app.webmanifest"),
                           QStringLiteral("https://cdn.example.net/m.json")}));
}

// resolve uses ordinary relative resolution. A scheme-relative reference takes the base's scheme,
// and an address with an invalid host gives nothing.
TEST(PageHead, ResolvesReferencesAgainstTheBase)
{
    const struct
    {
        QString reference;
        std::optional<QString> resolved;
    } cases[] = {
        {QStringLiteral("/x.png"), QStringLiteral("https://example.com/x.png")},
        {QStringLiteral("x.png"), QStringLiteral("https://example.com/a/b/x.png")},
        {QStringLiteral("../x.png?v=2"), QStringLiteral("https://example.com/a/x.png?v=2")},
        {QStringLiteral("//cdn.example.net/x.png"), QStringLiteral("https://cdn.example.net/x.png")},
        {QStringLiteral("http://other.example/x.png"), QStringLiteral("http://other.example/x.png")},
        {QStringLiteral("http://bad host/x.png"), std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QUrl> resolved = PageHead::resolve(c.reference, base);
        EXPECT_EQ(resolved ? std::optional(resolved->toString()) : std::nullopt, c.resolved)
            << c.reference.toStdString();
    }
}

// Only raster bytes that decode count; for an ICO, the widest entry wins. HTML, empty or truncated
// bytes and vector pictures give nothing. A 4100 by 4100 picture gives nothing, while 4096 by 4096
// still reports 4096.
TEST(PageHead, PixelWidthIsTheWidestPictureThatDecodes)
{
    const QByteArray png = TestImages::png(20);
    const struct
    {
        const char *what;
        QByteArray data;
        std::optional<qint64> width;
    } cases[] = {
        {"a PNG", png, 20},
        {"an ICO of 16, 48 and 32 pixels", TestImages::ico({16, 48, 32}), 48},
        {"an HTML page", QByteArrayLiteral("<!DOCTYPE html><html><head><title>404</title></head></html>"), std::nullopt},
        {"nothing", QByteArray(), std::nullopt},
        {"a PNG cut short", png.left(png.size() / 2), std::nullopt},
        {"a picture of more than 4096 by 4096 pixels", TestImages::monochromePng(4100, 4100), std::nullopt},
        {"a picture of 4096 by 4096 pixels", TestImages::monochromePng(4096, 4096), 4096},
        {"a vector picture", QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"/>"),
         std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageHead::pixelWidth(c.data), c.width) << c.what;
}
