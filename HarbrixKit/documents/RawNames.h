#pragma once

#include "HarbrixKit/store/JSONDecodeError.h"

#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace HarbrixKit {

// The stored text of each case of an enumeration, in the enumeration's
// listing order. A text that is not exactly one of the names gives no case.
template<typename Case, std::size_t N>
class RawNames
{
public:
    constexpr RawNames(QLatin1StringView typeName, std::array<std::pair<Case, QLatin1StringView>, N> names)
        : m_typeName(typeName)
        , m_names(names)
    {}

    [[nodiscard]] QString name(Case value) const
    {
        for (const auto &[entry, text] : m_names) {
            if (entry == value)
                return text;
        }
        return {};
    }

    [[nodiscard]] std::optional<Case> from(QStringView text) const
    {
        for (const auto &[entry, name] : m_names) {
            if (name == text)
                return entry;
        }
        return std::nullopt;
    }

    [[nodiscard]] QList<Case> all() const
    {
        QList<Case> cases;
        for (const auto &entry : m_names)
            cases.append(entry.first);
        return cases;
    }

    [[nodiscard]] QJsonValue encode(Case value) const { return name(value); }

    // Throws JSONDecodeError for anything but one of the names.
    [[nodiscard]] Case decode(const QJsonValue &value) const
    {
        if (value.isString()) {
            if (const std::optional<Case> found = from(value.toString()))
                return *found;
        }
        throw JSONDecodeError(QStringLiteral("not a valid %1").arg(m_typeName));
    }

private:
    QLatin1StringView m_typeName;
    std::array<std::pair<Case, QLatin1StringView>, N> m_names;
};

} // namespace HarbrixKit
