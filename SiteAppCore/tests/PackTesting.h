#pragma once

#include "SiteAppCore/packs/PackKey.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct evp_pkey_st;

// Helpers for pack tests: a signing key made at run time (no private key is
// ever kept on disk), files and xz data.
namespace PackTesting {

class SigningKey
{
public:
    SigningKey();

    [[nodiscard]] SiteAppCore::PackKey publicKey() const;
    [[nodiscard]] QByteArray sign(const QByteArray &message) const;
    // The signature file as the content server publishes it: base64 and a line end.
    [[nodiscard]] QByteArray signatureFile(const QByteArray &manifest) const;

private:
    std::shared_ptr<evp_pkey_st> m_key;
};

void writeFile(const QString &path, const QByteArray &bytes);
[[nodiscard]] QByteArray xz(const QByteArray &data);

} // namespace PackTesting
