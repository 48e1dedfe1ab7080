#pragma once

#include "HarbrixKit/store/JSONDecodeError.h"
#include "HarbrixKit/store/JSONEncodeError.h"
#include "HarbrixKit/store/JSONValue.h"

#include <QString>

#include <concepts>
#include <optional>

namespace HarbrixKit {

// A value the store can keep: it writes itself as JSON and reads itself back,
// throwing JSONDecodeError when the JSON has another shape.
template<typename Value>
concept JSONStorable = requires(const Value &value, const QJsonValue &json) {
    { value.toJson() } -> std::convertible_to<QJsonValue>;
    { Value::fromJson(json) } -> std::same_as<Value>;
};

// The file operations of JSONFileStore that do not depend on the value's type.
class JSONFile
{
public:
    JSONFile(QString path, QString subsystem);

    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] QString subsystem() const { return m_subsystem; }

    // The whole file, or absent when it cannot be read.
    [[nodiscard]] std::optional<QByteArray> read() const;
    // Creates the folder chain, then replaces the file atomically; throws
    // Platform::SystemError.
    void write(const QByteArray &data) const;
    void remove() const;
    // Moves the file aside as "<stem>.unreadable-<yyyyMMdd-HHmmss>.json" in
    // its folder and logs the outcome in the "store" category.
    void quarantine(const QString &decodeError) const;

private:
    QString m_path;
    QString m_subsystem;
};

// One value kept in one JSON file: compact, sorted keys, ISO 8601 dates,
// written atomically. A file that no longer decodes is set aside and logged.
template<JSONStorable Value>
class JSONFileStore
{
public:
    JSONFileStore(QString path, QString subsystem)
        : m_file(std::move(path), std::move(subsystem))
    {}

    [[nodiscard]] QString path() const { return m_file.path(); }
    [[nodiscard]] QString subsystem() const { return m_file.subsystem(); }

    [[nodiscard]] std::optional<Value> load() const
    {
        const std::optional<QByteArray> data = m_file.read();
        if (!data)
            return std::nullopt;
        try {
            return Value::fromJson(JSONValue::parse(*data));
        } catch (const JSONDecodeError &error) {
            m_file.quarantine(error.message());
            return std::nullopt;
        }
    }

    // Throws JSONEncodeError or Platform::SystemError; the file is untouched then.
    void save(const Value &value) const { m_file.write(JSONValue::serialize(value.toJson())); }
    void remove() const { m_file.remove(); }
    void quarantine(const QString &decodeError) const { m_file.quarantine(decodeError); }

private:
    JSONFile m_file;
};

} // namespace HarbrixKit
