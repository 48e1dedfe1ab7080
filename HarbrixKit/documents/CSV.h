#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated values: rows of text fields written with a comma
// separator, double-quote quoting and CR LF after every row, and read back
// leniently (LF, CR or CR LF line ends, quotes anywhere in a field). Text is
// taken by user-perceived characters, so a comma or quote carrying a
// combining mark is ordinary text. Reading never fails.
namespace HarbrixKit::CSV {

using Table = QList<QStringList>;

[[nodiscard]] QString text(const Table &table);
[[nodiscard]] Table parse(const QString &text);
// The field as written into a row: quoted, inner quotes doubled, when it
// holds a comma, a double quote or a line break; else unchanged.
[[nodiscard]] QString cell(const QString &field);

} // namespace HarbrixKit::CSV
