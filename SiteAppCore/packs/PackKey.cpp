/*
 * Wraps an OpenSSL Ed25519 public key in a shared pointer, so copies of a PackKey share one key
 * object. That object is freed by EVP_PKEY_free when the last copy goes. Detached signatures are
 * checked with the one-shot digest-verify calls.
 */
#include "SiteAppCore/packs/PackKey.h"

#include <openssl/evp.h>

namespace SiteAppCore {

namespace {
constexpr int keySize = 32;
constexpr int signatureSize = 64;
}

std::optional<PackKey> PackKey::fromRaw(const QByteArray &raw)
{
    // An Ed25519 public key is exactly 32 bytes; any other length is refused before OpenSSL is
    // called.
    if (raw.size() != keySize)
        return std::nullopt;
    EVP_PKEY *key = EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(raw.constData()), keySize);
    if (!key)
        return std::nullopt;
    PackKey made;
    made.m_key.reset(key, EVP_PKEY_free);
    return made;
}

std::optional<PackKey> PackKey::fromBase64(const QString &text)
{
    // A bad base64 character aborts the decode instead of being skipped; valid text of another
    // length is then refused by fromRaw.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return fromRaw(*decoded);
}

bool PackKey::verify(const QByteArray &message, const QByteArray &signature) const
{
    // A null key, or a signature that is not 64 bytes, fails without calling OpenSSL.
    if (!m_key || signature.size() != signatureSize)
        return false;
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    if (!context)
        return false;
    // Ed25519 takes no separate digest, so the digest, engine and key-context arguments are null
    // and the message is verified whole in one call.
    bool good = EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, m_key.get()) == 1
                && EVP_DigestVerify(context,
                                    reinterpret_cast<const unsigned char *>(signature.constData()),
                                    signatureSize,
                                    reinterpret_cast<const unsigned char *>(message.constData()),
                                    size_t(message.size()))
                       == 1;
    // The context is freed on both outcomes, after the result is kept in good.
    EVP_MD_CTX_free(context);
    return good;
}

} // namespace SiteAppCore
