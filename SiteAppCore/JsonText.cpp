/*
 * Writes JSON text by hand. PrettyWriter walks a QJsonValue recursively and appends into one
 * string, indenting by depth, sorting object keys with alphabetically and escaping strings through
 * appendEscaped. A non-finite number makes appendNumber return false; every level passes that up,
 * so pretty gives nothing instead of partial text. stringLiteral reuses the same escaping for a
 * single string.
 */
#include "SiteAppCore/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace SiteAppCore::JsonText {

namespace {

void appendEscaped(QString &out, const QString &text, Slashes slashes)
{
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += u"\\\""; break;
        case u'\\': out += u"\\\\"; break;
        // "/" is the only character whose form depends on the choice: escaped gives \/ and plain
        // leaves it as it is.
        case u'/': out += slashes == Slashes::escaped ? u"\\/" : u"/"; break;
        case u'\b': out += u"\\b"; break;
        case u'\f': out += u"\\f"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

// Letters compare without regard to case, so "starter" comes before
// "startHidden"; keys that differ only in case are ordered by code unit.
bool alphabetically(const QString &a, const QString &b)
{
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    // Example: "Apple" and "apple" are equal without case, so the code-unit comparison decides,
    // and "Apple" (0x41) comes first; this keeps the order total for std::sort.
    return order != 0 ? order < 0 : a < b;
}

bool appendNumber(QString &out, const QJsonValue &value)
{
    // Qt keeps whole numbers as 64-bit integers; write those exactly.
    const QVariant variant = value.toVariant();
    // Any other number is written in its shortest form that reads back to the same double, so 0.1
    // is written as "0.1".
    if (variant.userType() == QMetaType::LongLong) {
        out += QString::number(variant.toLongLong());
        return true;
    }
    const double number = value.toDouble();
    // NaN and infinity have no JSON form, so the whole write is refused.
    if (!std::isfinite(number))
        return false;
    out += QString::number(number, 'g', QLocale::FloatingPointShortest);
    return true;
}

class PrettyWriter
{
public:
    explicit PrettyWriter(Slashes slashes)
        : m_slashes(slashes)
    {}

    // depth is the nesting level of the value itself; only arrays and objects use it, to indent
    // their members one level deeper and their closing bracket at this level.
    bool write(const QJsonValue &value, int depth)
    {
        switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            m_out += u"null";
            return true;
        case QJsonValue::Bool:
            m_out += value.toBool() ? u"true" : u"false";
            return true;
        case QJsonValue::Double:
            return appendNumber(m_out, value);
        case QJsonValue::String:
            appendEscaped(m_out, value.toString(), m_slashes);
            return true;
        case QJsonValue::Array:
            return writeArray(value.toArray(), depth);
        case QJsonValue::Object:
            return writeObject(value.toObject(), depth);
        }
        // Reached only for a type the switch does not name, which counts as a failure.
        return false;
    }

    QString text() const { return m_out; }

private:
    bool writeArray(const QJsonArray &array, int depth)
    {
        // An empty array stays on one line as [] rather than opening an indented block.
        if (array.isEmpty()) {
            m_out += u"[]";
            return true;
        }
        m_out += u"[\n";
        for (qsizetype i = 0; i < array.size(); ++i) {
            indent(depth + 1);
            if (!write(array.at(i), depth + 1))
                return false;
            // Every element but the last is followed by a comma; each one ends its line.
            m_out += i + 1 < array.size() ? u",\n" : u"\n";
        }
        indent(depth);
        m_out += u']';
        return true;
    }

    bool writeObject(const QJsonObject &object, int depth)
    {
        if (object.isEmpty()) {
            m_out += u"{}";
            return true;
        }
        // The keys are sorted on every write, so the output order never depends on how QJsonObject
        // stores them.
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end(), alphabetically);
        m_out += u"{\n";
        for (qsizetype i = 0; i < keys.size(); ++i) {
            indent(depth + 1);
            appendEscaped(m_out, keys.at(i), m_slashes);
            // The key and value are separated by a space, a colon and a space, as in "name" :
            // "Mail".
            m_out += u" : ";
            if (!write(object.value(keys.at(i)), depth + 1))
                return false;
            m_out += i + 1 < keys.size() ? u",\n" : u"\n";
        }
        indent(depth);
        m_out += u'}';
        return true;
    }

    // Two spaces per level: depth 3 gives six spaces.
    void indent(int depth) { m_out += QString(depth * 2, u' '); }

    Slashes m_slashes;
    QString m_out;
};

} // namespace

std::optional<QByteArray> pretty(const QJsonValue &value, Slashes slashes)
{
    PrettyWriter writer(slashes);
    // A failure anywhere in the tree discards the text already written.
    if (!writer.write(value, 0))
        return std::nullopt;
    // A final line feed is added before the text is encoded as UTF-8.
    return (writer.text() + u'\n').toUtf8();
}

QString stringLiteral(const QString &text, Slashes slashes)
{
    QString out;
    appendEscaped(out, text, slashes);
    return out;
}

} // namespace SiteAppCore::JsonText
