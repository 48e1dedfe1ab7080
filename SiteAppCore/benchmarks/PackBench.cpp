// Verifying and installing a 16 MiB block-list pack from an in-memory feed.
#include "SiteAppCore/lookup/SiteFetch.h"
#include "SiteAppCore/packs/BlockPack.h"
#include "SiteAppCore/packs/PackFeed.h"

#include <QHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

using namespace SiteAppCore;

namespace {

// Answers each URL from bodies with a ready future, so .result() on the check returns at once. An
// unknown URL still gets status 200 with an empty body.
class MemoryFetch : public SiteFetch
{
public:
    QHash<QUrl, QByteArray> bodies;

    QFuture<Result> fetch(const QUrl &url) override
    {
        Answer answer{bodies.value(url), {url, 200, {}}};
        return QtFuture::makeReadyFuture<Result>(std::move(answer));
    }
};

// Pairs the public key that checks the signature with the fetch serving the signed files.
struct SignedFeed
{
    PackKey key;
    std::shared_ptr<MemoryFetch> fetch = std::make_shared<MemoryFetch>();
};

// Signs with a key made for this run and publishes version `version`.
SignedFeed publish(qint64 version, const QByteArray &list)
{
    // Each call makes a fresh Ed25519 key; only its 32-byte raw public key leaves this function.
    EVP_PKEY *privateKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    QByteArray raw(32, '\0');
    size_t rawSize = 32;
    EVP_PKEY_get_raw_public_key(privateKey, reinterpret_cast<unsigned char *>(raw.data()), &rawSize);

    // The manifest lists rules.json with the SHA-256 of the list; only the version differs between
    // calls.
    const BlockPack pack{1, version, "2026-03-01", 1, {{"rules.json", 1, BlockPack::sha256(list)}}};
    const QByteArray manifest = QJsonDocument(pack.toJson()).toJson();
    QByteArray signature(64, '\0');
    size_t signatureSize = 64;
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, privateKey);
    // The signature covers exactly the manifest bytes that are served. It is 64 bytes and is
    // published as base64.
    EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &signatureSize,
                   reinterpret_cast<const unsigned char *>(manifest.constData()), size_t(manifest.size()));
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(privateKey);

    SignedFeed feed{*PackKey::fromRaw(raw)};
    // The manifest URL given to PackFeed in verifyAndInstall16MiB lies under this same base.
    const QString base = QStringLiteral("https://content.example/static/brimcask/tarvock/filters/");
    feed.fetch->bodies.insert(QUrl(base + BlockPack::manifestName()), manifest);
    feed.fetch->bodies.insert(QUrl(base + BlockPack::signatureName()), signature.toBase64());
    feed.fetch->bodies.insert(QUrl(base + QStringLiteral("rules.json")), list);
    return feed;
}

void verifyAndInstall16MiB(benchmark::State &state)
{
    // The list is exactly packDownloadLimit bytes long, filled with list.size()/4 random 32-bit
    // words. The fixed seed 7 gives the same contents on every run.
    QByteArray list(packDownloadLimit, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(list.data()), list.size() / 4);
    QTemporaryDir dir;
    // The version rises with each iteration, so every check finds a newer pack than the one
    // already installed in the same BlockList folder.
    qint64 version = 0;
    for (auto _ : state) {
        // Key generation, signing and feed setup are kept out of the timing; only the check, with
        // its verification and install, is measured.
        state.PauseTiming();
        const SignedFeed feed = publish(++version, list);
        const PackFeed<BlockPack> packFeed{
            QUrl(QStringLiteral("https://content.example/static/brimcask/tarvock/filters/block-list-manifest.json")),
            feed.key, dir.path() + QStringLiteral("/BlockList"), feed.fetch};
        state.ResumeTiming();

        const PackFeedOutcome outcome = packFeed.check({}).result();
        // Any outcome other than installing this iteration's version stops the benchmark with an
        // error.
        if (outcome != PackFeedOutcome::installed(version))
            state.SkipWithError("the pack did not install");
    }
    state.SetBytesProcessed(state.iterations() * list.size());
}

} // namespace

BENCHMARK(verifyAndInstall16MiB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
