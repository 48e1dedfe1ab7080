/*
 * Supplies the fixtures pack tests need: a fresh Ed25519 key pair made in memory for each
 * SigningKey, which gives its public half as a PackKey and signs manifests, plus helpers that
 * write a file along with its parent folders and compress bytes to the xz format. The key is held
 * in a shared_ptr whose deleter is EVP_PKEY_free, so copies of a SigningKey share one key and it
 * is freed once.
 */
#include "PackTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <lzma.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace PackTesting {

SigningKey::SigningKey()
{
    // Throwing here means no SigningKey exists without a key, so the other methods use m_key
    // without checking it.
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key)
        throw std::runtime_error("no Ed25519 key");
    m_key.reset(key, EVP_PKEY_free);
}

SiteAppCore::PackKey SigningKey::publicKey() const
{
    // Ed25519 public keys are 32 bytes and signatures 64, which sets the size of these buffers;
    // the raw key goes to PackKey::fromRaw, and its result is dereferenced as given.
    QByteArray raw(32, '\0');
    size_t size = size_t(raw.size());
    EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char *>(raw.data()), &size);
    return *SiteAppCore::PackKey::fromRaw(raw);
}

QByteArray SigningKey::sign(const QByteArray &message) const
{
    QByteArray signature(64, '\0');
    size_t size = size_t(signature.size());
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // No digest is named because Ed25519 signs the whole message in one pass, hence a single
    // EVP_DigestSign call rather than update calls.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key.get());
    EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &size,
                   reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()));
    EVP_MD_CTX_free(context);
    return signature;
}

QByteArray SigningKey::signatureFile(const QByteArray &manifest) const
{
    return sign(manifest).toBase64() + '\n';
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates any missing parent folders first, so tests can write into nested paths of a fresh
    // folder; a short write counts as a failure.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray xz(const QByteArray &data)
{
    // lzma_stream_buffer_bound gives the most output any input of this size can need, so one
    // encode call fits, and the buffer is then cut to the bytes used; preset 0 is the fastest, and
    // CRC64 is the check stored in the stream.
    QByteArray out(qsizetype(lzma_stream_buffer_bound(size_t(data.size()))), '\0');
    size_t used = 0;
    const lzma_ret result = lzma_easy_buffer_encode(
        0, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()),
        reinterpret_cast<uint8_t *>(out.data()), &used, size_t(out.size()));
    if (result != LZMA_OK)
        throw std::runtime_error("cannot compress");
    out.resize(qsizetype(used));
    return out;
}

} // namespace PackTesting
