#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace SiteAppCore {

// Generic-password items of the user's keychain, by service and account.
class Keychain
{
public:
    virtual ~Keychain() = default;

    // The item's data; absent when there is none or the keychain does not answer.
    [[nodiscard]] virtual std::optional<QByteArray> find(const QString &service,
                                                         const QString &account) = 0;
    // Adds a new item; false when one exists already or the keychain fails.
    [[nodiscard]] virtual bool add(const QString &service, const QString &account,
                                   const QString &label, const QByteArray &data) = 0;
    // Whether the keychain refused a question of this value's: the user
    // cancelled it, or the keychain is locked or away. Asking again would
    // only put the same question to the user again.
    [[nodiscard]] virtual bool refused() const = 0;
};

} // namespace SiteAppCore
