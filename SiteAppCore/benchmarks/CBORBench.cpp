// Reading a 64 KiB attestation object and writing its answer.
#include "SiteAppCore/passkeys/CBOR.h"
#include "SiteAppCore/passkeys/PasskeyResult.h"

#include <benchmark/benchmark.h>

using namespace SiteAppCore;

namespace {

QByteArray attestationObject()
{
    // An integer-keyed map with two 32-byte byte strings; its encoding is appended to authData.
    const CBOR key = CBOR::fromMap({{CBOR::fromInt(1), CBOR::fromInt(2)},
                                    {CBOR::fromInt(3), CBOR::fromInt(-7)},
                                    {CBOR::fromInt(-1), CBOR::fromInt(1)},
                                    {CBOR::fromInt(-2), CBOR::fromBytes(QByteArray(32, 'x'))},
                                    {CBOR::fromInt(-3), CBOR::fromBytes(QByteArray(32, 'y'))}});
    // Fixed fields come first: 32 bytes, one byte, 4 zero bytes and 16 bytes. Then come the two
    // bytes 0x0020, which give 32, the length of the 32-byte run that follows. That makes 87 bytes
    // before the encoded key.
    QByteArray authData = QByteArray(32, 'h') + '\x45' + QByteArray(4, '\0') + QByteArray(16, 'g');
    authData += QByteArray::fromHex("0020") + QByteArray(32, 'c') + key.encoded();
    // A certificate chain of many entries fills the rest, as a large attestation statement does.
    CBOR::Array chain;
    // 268 byte strings of 240 bytes hold 64,320 bytes of payload, which together with the rest
    // brings the object close to 64 KiB. char(i) makes the contents differ from one entry to the
    // next.
    for (int i = 0; i < 268; ++i)
        chain.push_back(CBOR::fromBytes(QByteArray(240, char(i))));
    const CBOR object = CBOR::fromMap({
        {CBOR::fromText(QStringLiteral("fmt")), CBOR::fromText(QStringLiteral("packed"))},
        {CBOR::fromText(QStringLiteral("attStmt")),
         CBOR::fromMap({{CBOR::fromText(QStringLiteral("alg")), CBOR::fromInt(-7)},
                        {CBOR::fromText(QStringLiteral("sig")), CBOR::fromBytes(QByteArray(72, 's'))},
                        {CBOR::fromText(QStringLiteral("x5c")), CBOR::fromArray(chain)}})},
        {CBOR::fromText(QStringLiteral("authData")), CBOR::fromBytes(authData)},
    });
    return object.encoded();
}

void BM_ReadAttestationObject(benchmark::State &state)
{
    // The object is encoded once, outside the timed loop, so only CBOR::read is measured.
    const QByteArray bytes = attestationObject();
    for (auto _ : state)
        benchmark::DoNotOptimize(CBOR::read(bytes));
    // The throughput is the encoded size times the iterations, and the "bytes" counter reports
    // that size.
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadAttestationObject)->Unit(benchmark::kMicrosecond);

void BM_AnswerRegistration(benchmark::State &state)
{
    Passkey::Result result;
    // The result carries a 32-byte credential id, 200 bytes of client data and the large
    // attestation object, so the timing of answer is dominated by that object.
    result.credentialId = QByteArray(32, 'c');
    result.clientDataJSON = QByteArray(200, 'j');
    result.attestationObject = attestationObject();
    for (auto _ : state)
        benchmark::DoNotOptimize(Passkey::answer(result));
}
BENCHMARK(BM_AnswerRegistration)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
