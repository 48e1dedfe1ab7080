#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct evp_pkey_st;

namespace SiteAppCore {

// The Ed25519 public key that content packs are signed with. A null key (the
// default) verifies nothing.
class PackKey
{
public:
    PackKey() = default;

    // 32 raw bytes, or their standard base64 text.
    [[nodiscard]] static std::optional<PackKey> fromRaw(const QByteArray &raw);
    [[nodiscard]] static std::optional<PackKey> fromBase64(const QString &text);

    [[nodiscard]] bool isNull() const { return !m_key; }
    [[nodiscard]] bool verify(const QByteArray &message, const QByteArray &signature) const;

private:
    std::shared_ptr<evp_pkey_st> m_key;
};

} // namespace SiteAppCore
