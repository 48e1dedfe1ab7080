#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

class QLocale;

namespace Platform {
class Bundle;
}

namespace HarbrixKit {

// An argument of a text format: "%@" takes a text, "%lld" a whole number.
using TextArgument = std::variant<QString, qint64>;

// Fills "%@" and "%lld" with the arguments in order; "%%" is a percent sign.
// A placeholder without an argument left for it stays as written.
[[nodiscard]] QString fillFormat(const QString &format, const QList<TextArgument> &arguments);

// A translation table: text keys to formats. A bundle keeps one per language
// as "<language>.lproj/Localizable.json", a JSON object of key-format pairs.
class StringsTable
{
public:
    StringsTable() = default;
    explicit StringsTable(QHash<QString, QString> formats);

    // The table for the locale's full name ("pt_BR"), else its language
    // ("pt"), else English; empty when the bundle has none of them.
    [[nodiscard]] static StringsTable load(const Platform::Bundle &bundle, const QLocale &locale);

    // The kit resource bundle's table for the current locale, read once per
    // locale.
    [[nodiscard]] static StringsTable current();
    // Tests put a table of their own in place of the bundle's; absent
    // returns to the bundle's.
    static void setCurrentForTests(std::optional<StringsTable> table);

    [[nodiscard]] std::optional<QString> format(const QString &key) const;

    // The table's format for the key, else the English default, filled with
    // the arguments.
    [[nodiscard]] QString text(const QString &key, const QString &english,
                               const QList<TextArgument> &arguments = {}) const;

private:
    QHash<QString, QString> m_formats;
};

} // namespace HarbrixKit
