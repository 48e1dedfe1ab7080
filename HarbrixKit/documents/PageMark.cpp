/*
 * Encodes a PageMark to a JSON object and back. The role and slot go through name tables. The
 * content variant becomes an object whose single key names its case, over that case's payload. The
 * colour is checked as an unsigned 32-bit integer when read back. `pageNumbers` and `watermark`
 * build marks with preset fields, leaving the rest at the struct's defaults.
 */
#include "HarbrixKit/documents/PageMark.h"

#include "HarbrixKit/documents/RawNames.h"
#include "HarbrixKit/store/JSONDecodeError.h"
#include "HarbrixKit/store/JSONValue.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace HarbrixKit {

namespace {

using Role = PageMark::Role;
using Slot = PageMark::Slot;

// Pairs each role with its stored name. The table order and count must match every enumerator
// listed.
constexpr RawNames<Role, 6> roleNames{"PageMark.Role"_L1,
                                  {{{Role::header, "header"_L1},
                                    {Role::footer, "footer"_L1},
                                    {Role::watermark, "watermark"_L1},
                                    {Role::lineNumbers, "lineNumbers"_L1},
                                    {Role::bates, "bates"_L1},
                                    {Role::pageNumber, "pageNumber"_L1}}}};

// Seven slots, one name each. The same table serves raw names and the "slot" key.
constexpr RawNames<Slot, 7> slotNames{"PageMark.Slot"_L1,
                                  {{{Slot::topLeft, "topLeft"_L1},
                                    {Slot::topCenter, "topCenter"_L1},
                                    {Slot::topRight, "topRight"_L1},
                                    {Slot::middle, "middle"_L1},
                                    {Slot::bottomLeft, "bottomLeft"_L1},
                                    {Slot::bottomCenter, "bottomCenter"_L1},
                                    {Slot::bottomRight, "bottomRight"_L1}}}};

// The case keys are shared by encode and decodeContent, so writing and reading cannot disagree on
// a name.
const QString textCase = u"text"_s;
const QString batesCase = u"bates"_s;
const QString lineNumbersCase = u"lineNumbers"_s;
const QString pictureCase = u"picture"_s;

// Text, Bates and LineNumbers are tested in turn, so the remaining alternative is Picture. Picture
// bytes are stored as base64 text under "_0", next to the scale.
QJsonObject encode(const PageMark::Content &content)
{
    if (const auto *text = std::get_if<PageMark::Text>(&content))
        return {{textCase, QJsonObject{{u"_0"_s, text->text}}}};
    if (const auto *bates = std::get_if<PageMark::Bates>(&content)) {
        return {{batesCase, QJsonObject{{u"prefix"_s, bates->prefix},
                                        {u"digits"_s, bates->digits},
                                        {u"start"_s, bates->start},
                                        {u"suffix"_s, bates->suffix}}}};
    }
    if (const auto *lines = std::get_if<PageMark::LineNumbers>(&content)) {
        return {{lineNumbersCase, QJsonObject{{u"every"_s, lines->every},
                                              {u"restartEachPage"_s, lines->restartEachPage}}}};
    }
    const auto &picture = std::get<PageMark::Picture>(content);
    return {{pictureCase, QJsonObject{{u"_0"_s, QString::fromLatin1(picture.bytes.toBase64())},
                                      {u"scale"_s, picture.scale}}}};
}

// Counts how many of the four case keys are present. An object with none of them, or with both
// "text" and "bates", throws. Keys that are not case names are ignored.
PageMark::Content decodeContent(const QJsonObject &object)
{
    QString found;
    int cases = 0;
    for (const QString &name : {textCase, batesCase, lineNumbersCase, pictureCase}) {
        if (object.contains(name)) {
            found = name;
            ++cases;
        }
    }
    if (cases != 1)
        throw JSONDecodeError(u"Invalid number of keys found, expected one."_s);

    const QJsonObject payload = JSONValue::object(object.value(found), found);
    // `found` is one of the four names here, so whatever is not text, Bates or line numbers is
    // read as a picture.
    if (found == textCase)
        return PageMark::Text{JSONValue::string(payload, u"_0"_s)};
    if (found == batesCase) {
        return PageMark::Bates{JSONValue::string(payload, u"prefix"_s),
                               JSONValue::integer(payload, u"digits"_s),
                               JSONValue::integer(payload, u"start"_s),
                               JSONValue::string(payload, u"suffix"_s)};
    }
    if (found == lineNumbersCase) {
        return PageMark::LineNumbers{JSONValue::integer(payload, u"every"_s),
                                     JSONValue::boolean(payload, u"restartEachPage"_s)};
    }
    // AbortOnBase64DecodingErrors makes the decoder report failure instead of skipping bad
    // characters. toLatin1 turns any character outside Latin-1 into '?', which is not base64, so
    // such text is rejected too.
    const auto bytes = QByteArray::fromBase64Encoding(JSONValue::string(payload, u"_0"_s).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        throw JSONDecodeError(u"\"_0\" is not base64 data"_s);
    return PageMark::Picture{*bytes, JSONValue::number(payload, u"scale"_s)};
}

// Read as a 64-bit integer so that out-of-range values can be seen. For example, -1 or 4294967296
// throws rather than wrapping into a colour.
quint32 decodeColor(const QJsonObject &object)
{
    const qint64 color = JSONValue::integer(object, u"color"_s);
    if (color < 0 || color > std::numeric_limits<quint32>::max())
        throw JSONDecodeError(u"\"color\" is not an unsigned 32-bit integer"_s);
    return quint32(color);
}

} // namespace

PageMark::PageMark(Content content, Role role, Slot slot)
    : content(std::move(content))
    , role(role)
    , slot(slot)
{}

// Only the text, role and slot are set. Size, colour and the rest keep the struct defaults.
PageMark PageMark::pageNumbers(const QString &text, Slot slot)
{
    return PageMark(Text{text}, Role::pageNumber, slot);
}

// The preset is a large, faint, tilted mark drawn under the page content in the middle slot. The
// margin and the blank page selection stay at their defaults, so it goes on every page.
PageMark PageMark::watermark(const QString &text)
{
    PageMark mark(Text{text}, Role::watermark, Slot::middle);
    mark.size = 72;
    mark.color = 0x8A1C1C;
    mark.opacity = 0.18;
    mark.angle = 45;
    mark.behind = true;
    return mark;
}

QString PageMark::rawValue(Role role) { return roleNames.name(role); }
std::optional<PageMark::Role> PageMark::roleFromRaw(QStringView raw) { return roleNames.from(raw); }
QList<PageMark::Role> PageMark::allRoles() { return roleNames.all(); }
QString PageMark::rawValue(Slot slot) { return slotNames.name(slot); }
std::optional<PageMark::Slot> PageMark::slotFromRaw(QStringView raw) { return slotNames.from(raw); }
QList<PageMark::Slot> PageMark::allSlots() { return slotNames.all(); }

// The colour is widened to qint64 so the JSON number holds every quint32 value unchanged, which is
// what decodeColor reads back.
QJsonObject PageMark::toJson() const
{
    return {{u"content"_s, encode(content)},
            {u"role"_s, roleNames.encode(role)},
            {u"slot"_s, slotNames.encode(slot)},
            {u"size"_s, size},
            {u"color"_s, qint64(color)},
            {u"opacity"_s, opacity},
            {u"angle"_s, angle},
            {u"behind"_s, behind},
            {u"margin"_s, margin},
            {u"pages"_s, pages}};
}

// The three keys the constructor needs are checked first, so their absence gives a "\"key\" is
// missing" message. Missing later keys are left to the JSONValue readers. Content is decoded
// before role and slot, so a bad content object throws first.
PageMark PageMark::fromJson(const QJsonObject &object)
{
    for (const char *key : {"content", "role", "slot"}) {
        if (!object.contains(QLatin1StringView(key)))
            throw JSONDecodeError(u"\"%1\" is missing"_s.arg(QLatin1StringView(key)));
    }
    PageMark mark(decodeContent(JSONValue::object(object.value(u"content"_s), u"\"content\""_s)),
                  roleNames.decode(object.value(u"role"_s)),
                  slotNames.decode(object.value(u"slot"_s)));
    // The remaining fields are assigned after construction in key order. The first one absent or
    // of the wrong type stops decoding.
    mark.size = JSONValue::number(object, u"size"_s);
    mark.color = decodeColor(object);
    mark.opacity = JSONValue::number(object, u"opacity"_s);
    mark.angle = JSONValue::number(object, u"angle"_s);
    mark.behind = JSONValue::boolean(object, u"behind"_s);
    mark.margin = JSONValue::number(object, u"margin"_s);
    mark.pages = JSONValue::string(object, u"pages"_s);
    return mark;
}

} // namespace HarbrixKit
