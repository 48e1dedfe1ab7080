#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace HarbrixKit::Formatting {

// The one locale the kit formats numbers, sizes, percentages and lists in,
// rather than the user's; "en_US" unless replaced at start-up.
[[nodiscard]] QLocale locale();
void setLocale(const QLocale &locale);

// A byte count in decimal units: "999 bytes", "3 KB", "1.5 MB", "1.25 GB";
// zero is the catalogue's "0 KB".
[[nodiscard]] QString bytes(qint64 count);

// How a size changed relative to the old one, in whole percent: "25% smaller",
// "About the same size", "150% larger"; nothing when the old size is below 1.
[[nodiscard]] std::optional<QString> sizeChange(qint64 oldSize, qint64 newSize);

// Names joined as the locale joins a list with "and": "A and B", "A, B, and
// C" in English. The C locale has no such patterns (it gives "A, B"), so
// English stands in for it.
[[nodiscard]] QString joinedList(const QStringList &names, const QLocale &locale);

// A whole percentage: 42 gives "42%", 1234 gives "1,234%".
[[nodiscard]] QString percent(qint64 value);

} // namespace HarbrixKit::Formatting
