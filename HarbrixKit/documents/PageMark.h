#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace HarbrixKit {

// One stamp a PDF tool puts on pages: a header, footer, watermark, line
// numbers, a Bates number or a page number. Geometry is in points with the
// origin at the page's bottom-left corner.
struct PageMark
{
    // Text may hold the tokens "{page}", "{pages}", "{date}" and "{file}".
    struct Text
    {
        QString text;
        bool operator==(const Text &) const = default;
    };
    struct Bates
    {
        QString prefix;
        qint64 digits = 0; // wanted width of the number
        qint64 start = 0;
        QString suffix;
        bool operator==(const Bates &) const = default;
    };
    struct LineNumbers
    {
        qint64 every = 0;
        bool restartEachPage = false;
        bool operator==(const LineNumbers &) const = default;
    };
    struct Picture
    {
        QByteArray bytes;
        double scale = 0;
        bool operator==(const Picture &) const = default;
    };
    using Content = std::variant<Text, Bates, LineNumbers, Picture>;

    enum class Role { header, footer, watermark, lineNumbers, bates, pageNumber };
    // Seven places: the middle row has only `middle`.
    enum class Slot { topLeft, topCenter, topRight, middle, bottomLeft, bottomCenter, bottomRight };

    Content content;
    Role role = Role::header;
    Slot slot = Slot::topLeft;
    double size = 10;
    quint32 color = 0x333333; // 0xRRGGBB
    double opacity = 1;
    double angle = 0; // degrees
    bool behind = false; // under the page's own content
    double margin = 36;
    QString pages; // a page selection such as "1-3, 7"; blank is every page

    PageMark(Content content, Role role, Slot slot);

    [[nodiscard]] static PageMark pageNumbers(const QString &text, Slot slot);
    [[nodiscard]] static PageMark watermark(const QString &text);

    bool operator==(const PageMark &) const = default;

    [[nodiscard]] static QString rawValue(Role role);
    [[nodiscard]] static std::optional<Role> roleFromRaw(QStringView raw);
    [[nodiscard]] static QList<Role> allRoles();
    [[nodiscard]] static QString rawValue(Slot slot);
    [[nodiscard]] static std::optional<Slot> slotFromRaw(QStringView raw);
    [[nodiscard]] static QList<Slot> allSlots();

    // One object with all ten fields as keys; "content" holds one key, the
    // case name, over an object of its payload ("_0" for an unlabelled
    // one). Decoding needs every key and throws JSONDecodeError.
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static PageMark fromJson(const QJsonObject &object);
};

} // namespace HarbrixKit
