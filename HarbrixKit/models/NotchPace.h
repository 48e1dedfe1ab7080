#pragma once

#include <QDateTime>

#include <chrono>
#include <optional>

namespace HarbrixKit {

// Paces changes to what the notch panel shows to at most one a second; of
// changes that come too soon only the last waits, shown once its time comes.
struct NotchPace
{
    static constexpr std::chrono::milliseconds gap{1000};

    std::optional<qint64> shown;
    std::optional<QDateTime> at;
    std::optional<qint64> pending;

    // The value to show now, or nothing when the panel must not change now.
    std::optional<qint64> request(qint64 value, const QDateTime &now);
    // The pending value once its time has come, or nothing.
    std::optional<qint64> due(const QDateTime &now);
    [[nodiscard]] std::optional<QDateTime> dueDate() const;
    void reset();

    bool operator==(const NotchPace &) const = default;

private:
    [[nodiscard]] bool tooSoon(const QDateTime &now) const;
    qint64 show(qint64 value, const QDateTime &now);
};

} // namespace HarbrixKit
