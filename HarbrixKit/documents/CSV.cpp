#include "HarbrixKit/documents/CSV.h"

#include "HarbrixKit/documents/Graphemes.h"

#include <utility>

namespace HarbrixKit::CSV {

namespace {

// Finds the special characters of a text: the comma, the double quote and
// the line breaks, each only when it stands as a character of its own.
class Specials
{
public:
    explicit Specials(QStringView text)
        : m_text(text)
        , m_characters(text)
    {}

    // The length of the special character at `at`, 0 when there is none.
    qsizetype at(qsizetype at)
    {
        const char16_t c = m_text[at].unicode();
        // Line breaks are always characters of their own (CR LF as one).
        if (c == u'\r')
            return at + 1 < m_text.size() && m_text[at + 1] == u'\n' ? 2 : 1;
        if (c == u'\n')
            return 1;
        if ((c == u',' || c == u'"') && m_characters.isCharacter(at, at + 1))
            return 1;
        return 0;
    }

    // Where the next special character starts, or the text's end.
    qsizetype nextFrom(qsizetype from)
    {
        while (from < m_text.size() && at(from) == 0)
            ++from;
        return from;
    }

private:
    QStringView m_text;
    Graphemes m_characters;
};

// Writes the field as `cell` gives it straight onto `out`.
void appendCell(QString &out, QStringView field)
{
    Specials specials(field);
    qsizetype i = specials.nextFrom(0);
    if (i == field.size()) {
        out.append(field);
        return;
    }
    out.append(u'"');
    qsizetype from = 0;
    while (i < field.size()) {
        const qsizetype length = specials.at(i);
        if (field[i] == u'"') {
            out.append(field.sliced(from, i + 1 - from));
            out.append(u'"');
            from = i + 1;
        }
        i = specials.nextFrom(i + length);
    }
    out.append(field.sliced(from));
    out.append(u'"');
}

} // namespace

QString cell(const QString &field)
{
    QString out;
    appendCell(out, field);
    return out;
}

QString text(const Table &table)
{
    qsizetype size = 0;
    for (const QStringList &row : table) {
        for (const QString &field : row)
            size += field.size() + 1;
        size += 2;
    }
    QString out;
    out.reserve(size + size / 8);
    for (const QStringList &row : table) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                out.append(u',');
            appendCell(out, row[i]);
        }
        out.append(u"\r\n");
    }
    return out;
}

Table parse(const QString &text)
{
    Table table;
    QStringList row;
    QString field;
    bool quoted = false;

    const QStringView all(text);
    Specials specials(all);
    qsizetype i = 0;
    while (i < all.size()) {
        const qsizetype length = specials.at(i);
        if (length == 0) {
            const qsizetype end = specials.nextFrom(i + 1);
            field.append(all.sliced(i, end - i));
            i = end;
            continue;
        }
        const QChar c = all[i];
        if (quoted) {
            if (c != u'"') {
                field.append(all.sliced(i, length));
            } else if (i + 1 < all.size() && all[i + 1] == u'"' && specials.at(i + 1) == 1) {
                field.append(u'"');
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(std::exchange(field, {}));
        } else {
            row.append(std::exchange(field, {}));
            const qsizetype width = row.size();
            table.append(std::exchange(row, {}));
            row.reserve(width);
        }
        i += length;
    }
    if (!field.isEmpty() || !row.isEmpty()) {
        row.append(std::move(field));
        table.append(std::move(row));
    }
    return table;
}

} // namespace HarbrixKit::CSV
