#include "HarbrixKit/store/JSONValue.h"

#include "HarbrixKit/store/JSONDecodeError.h"
#include "HarbrixKit/store/JSONEncodeError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace HarbrixKit::JSONValue {

namespace {

[[noreturn]] void fail(const QString &key, const char *expected)
{
    throw JSONDecodeError(QStringLiteral("\"%1\" is missing or not %2").arg(key, QLatin1String(expected)));
}

QJsonValue member(const QJsonObject &object, const QString &key, QJsonValue::Type type, const char *expected)
{
    const QJsonValue value = object.value(key);
    if (value.type() != type)
        fail(key, expected);
    return value;
}

// QJsonDocument would write NaN and infinity as null, which the value's own
// decoder then refuses: the stored value would be lost at the next load.
void requireFinite(const QJsonValue &value, const QString &where)
{
    if (value.isDouble() && !std::isfinite(value.toDouble()))
        throw JSONEncodeError(QStringLiteral("%1 is not a finite number").arg(where));
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            requireFinite(array.at(i), QStringLiteral("%1[%2]").arg(where).arg(i));
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            requireFinite(it.value(), QStringLiteral("%1.%2").arg(where, it.key()));
    }
}

} // namespace

// QJsonDocument holds only objects and arrays, so a value travels inside a
// one-element array and the brackets are cut off or added around it.
QByteArray serialize(const QJsonValue &value)
{
    requireFinite(value, QStringLiteral("the value"));
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QJsonValue parse(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + data + ']', &error);
    if (error.error != QJsonParseError::NoError) {
        throw JSONDecodeError(QStringLiteral("not valid JSON: %1 at offset %2")
                                  .arg(error.errorString())
                                  .arg(qMax(0, error.offset - 1)));
    }
    const QJsonArray array = document.array();
    if (array.size() != 1)
        throw JSONDecodeError(QStringLiteral("not valid JSON: expected one value"));
    return array.first();
}

QString date(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

QJsonObject object(const QJsonValue &value, const QString &what)
{
    if (!value.isObject())
        throw JSONDecodeError(QStringLiteral("%1 is not an object").arg(what));
    return value.toObject();
}

QString string(const QJsonObject &object, const QString &key)
{
    return member(object, key, QJsonValue::String, "a string").toString();
}

QDateTime date(const QJsonObject &object, const QString &key)
{
    const QString text = member(object, key, QJsonValue::String, "an ISO 8601 date").toString();
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        fail(key, "an ISO 8601 date");
    return time;
}

qint64 integer(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = member(object, key, QJsonValue::Double, "an integer");
    // toInteger gives its fallback for anything that is not a whole qint64,
    // so two different fallbacks tell such a value apart.
    const qint64 whole = value.toInteger(0);
    if (whole == 0 && value.toInteger(1) != 0)
        fail(key, "an integer");
    return whole;
}

double number(const QJsonObject &object, const QString &key)
{
    return member(object, key, QJsonValue::Double, "a number").toDouble();
}

bool boolean(const QJsonObject &object, const QString &key)
{
    return member(object, key, QJsonValue::Bool, "a Boolean").toBool();
}

} // namespace HarbrixKit::JSONValue
