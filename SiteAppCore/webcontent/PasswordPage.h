#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

class QJsonValue;

namespace SiteAppCore {

struct LinkRules;

// The page side of a made app's password fill: the page script that reports
// input fields and fills logins, the roles of those fields, and where a saved
// login may be offered at all.
struct PasswordPage
{
    // One input as the page script reports it.
    struct Field
    {
        QString type;         // lower case, "text" when empty
        QString autocomplete; // the attribute, empty when absent
        QString name;
        QString id;
        qint64 form = -1;     // the form's position among the document's forms; -1 for none
        bool visible = false;
        qint64 maxLength = -1; // -1 when unset
        qint64 minLength = -1;
        QString rules;        // the "passwordrules" attribute

        bool operator==(const Field &) const = default;

        [[nodiscard]] QJsonObject encode() const;
        // Every key is required with its own type; absent otherwise.
        [[nodiscard]] static std::optional<Field> decode(const QJsonValue &value);
    };

    enum class Role { user, current, new_ };

    // {fields, start}: the page's inputs, once at start and on every focus.
    struct Scan
    {
        QList<Field> fields;
        bool start = false;

        bool operator==(const Scan &) const = default;
    };

    // {ask, rules, minLength, maxLength}: a login is wanted for a field of this kind.
    struct Ask
    {
        Role kind = Role::user;
        QString rules;
        qint64 minLength = -1;
        qint64 maxLength = -1;

        bool operator==(const Ask &) const = default;
    };

    // The script reports at most this many inputs.
    static constexpr qsizetype fieldLimit = 500;

    [[nodiscard]] static QString handler();
    [[nodiscard]] static const QString &script();

    // Roles by position in `fields`; fields without a role are left out.
    [[nodiscard]] static QMap<qsizetype, Role> detect(const QList<Field> &fields);

    // Whether a saved login may be offered to the frame asking, with the
    // page's address and the app's link rules.
    [[nodiscard]] static bool mayFill(const QString &scheme, const QString &host, bool mainFrame,
                                      const std::optional<QUrl> &page, const LinkRules &rules,
                                      bool signingIn, bool testBuild);

    // Readers of the script's messages; absent for anything of another shape.
    [[nodiscard]] static std::optional<Scan> scan(const QJsonValue &message);
    [[nodiscard]] static std::optional<Ask> ask(const QJsonValue &message);
    // The answer to a scan: {roles: {"position": role}, auto}.
    [[nodiscard]] static QJsonObject scanAnswer(const QMap<qsizetype, Role> &roles, bool autoFill);

    [[nodiscard]] static QString rawValue(Role role);
    [[nodiscard]] static std::optional<Role> roleFromRaw(const QString &raw);
};

} // namespace SiteAppCore
