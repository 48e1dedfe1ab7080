/*
 * Implements a software CTAP2 authenticator that libfido2 drives through custom io and transport
 * callbacks in place of a hardware device. open() builds a fido_dev_t whose path is this object's
 * address in hex, and openChannel parses that path back into a Channel. transmit hands each CBOR
 * command to handle() and stores the reply, and receive later passes it to libfido2. Credentials
 * live in m_credentials under m_mutex, keyed by a random 32-byte id, and all share one signature
 * counter. With presence set to never, a reply that needs a touch is held until libfido2 sends a
 * cancel.
 */
#include "SoftwareKey.h"

#include "SiteAppCore/passkeys/CBOR.h"

#include <QCryptographicHash>

#include <fido.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <condition_variable>
#include <cstring>

using SiteAppCore::CBOR;

// One key made by the authenticator, bound to rpId. Assertions return userId only when resident is
// set. The struct owns its EVP_PKEY and frees it when destroyed.
struct SoftwareKey::Credential
{
    QString rpId;
    QByteArray userId;
    bool resident = false;
    EVP_PKEY *key = nullptr;

    ~Credential() { EVP_PKEY_free(key); }
};

namespace {

// CTAP2 status codes. One of these is the first byte of every CBOR reply the key sends.
constexpr quint8 ok = 0x00;
constexpr quint8 invalidCommand = 0x01;
constexpr quint8 invalidCbor = 0x12;
constexpr quint8 missingParameter = 0x14;
constexpr quint8 excluded = 0x19;
constexpr quint8 unsupportedAlgorithm = 0x26;
constexpr quint8 keepaliveCancel = 0x2d;
constexpr quint8 noCredentials = 0x2e;

// Reported by getInfo and written into the attested credential data of every new credential.
const QByteArray aaguid = QByteArray::fromHex("5f5f5f5f536f6674776172654b657921");

CBOR text(const char *value)
{
    return CBOR::fromText(QString::fromLatin1(value));
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), size);
    return bytes;
}

// Produces a DER-encoded ECDSA signature over message with SHA-256. The first EVP_DigestSign call
// learns the maximum size and the second fills the buffer, which is then trimmed to the real
// length. A failed init or sizing step yields an empty signature.
QByteArray sign(EVP_PKEY *key, const QByteArray &message)
{
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    size_t size = 0;
    QByteArray signature;
    if (EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key) == 1
        && EVP_DigestSign(context, nullptr, &size,
                          reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size())) == 1) {
        signature.resize(qsizetype(size));
        EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &size,
                       reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()));
        signature.resize(qsizetype(size));
    }
    EVP_MD_CTX_free(context);
    return signature;
}

// Writes the P-256 public key as a COSE_Key map: kty EC2, alg -7 for ES256 and curve P-256.
// OpenSSL gives the uncompressed point, 65 bytes led by 0x04, so x is bytes 1 to 32 and y is bytes
// 33 to 64.
CBOR coseKey(EVP_PKEY *key)
{
    unsigned char point[65];
    size_t size = 0;
    EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point, &size);
    const QByteArray bytes(reinterpret_cast<const char *>(point), qsizetype(size));
    return CBOR::fromMap({{CBOR::fromInt(1), CBOR::fromInt(2)},
                          {CBOR::fromInt(3), CBOR::fromInt(-7)},
                          {CBOR::fromInt(-1), CBOR::fromInt(1)},
                          {CBOR::fromInt(-2), CBOR::fromBytes(bytes.mid(1, 32))},
                          {CBOR::fromInt(-3), CBOR::fromBytes(bytes.mid(33, 32))}});
}

// Four bytes, most significant first, as authenticator data stores the sign count. For example,
// 258 gives 00 00 01 02.
QByteArray counterBytes(quint32 counter)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((counter >> shift) & 0xff));
    return bytes;
}

// One opened device: libfido2 sends whole commands and waits for whole answers.
struct Channel
{
    SoftwareKey *key = nullptr;
    std::mutex mutex;
    std::condition_variable ready;
    // transmit fills response and hasResponse, and receive consumes them. waitingForTouch together
    // with cancelled lets a held reply be swapped for a cancel status.
    QByteArray response;
    bool hasResponse = false;
    bool waitingForTouch = false;
    bool cancelled = false;
};

// Recovers the SoftwareKey from the hex address open() wrote as the path. The Channel lives until
// libfido2 closes the device through closeChannel.
void *openChannel(const char *path)
{
    auto *channel = new Channel;
    channel->key = reinterpret_cast<SoftwareKey *>(QByteArray(path).toULongLong(nullptr, 16));
    return channel;
}

void closeChannel(void *handle)
{
    delete static_cast<Channel *>(handle);
}

// Raw reads and writes report failure. Every exchange is meant to go through transmit and receive.
int unusedRead(void *, unsigned char *, size_t, int)
{
    return -1;
}

int unusedWrite(void *, const unsigned char *, size_t)
{
    return -1;
}

// Accepts one whole command from libfido2 and returns the byte count sent. The reply is not
// returned here; it is stored under the mutex for receive to pick up.
int transmit(fido_dev_t *device, uint8_t command, const unsigned char *data, size_t size)
{
    auto *channel = static_cast<Channel *>(fido_dev_io_handle(device));
    const QByteArray payload(reinterpret_cast<const char *>(data), qsizetype(size));
    // A cancel stores no reply. It only sets cancelled and wakes receive, which then answers
    // keepaliveCancel if a reply was being held for a touch.
    if (command == CTAP_CMD_CANCEL) {
        std::unique_lock lock(channel->mutex);
        channel->cancelled = true;
        channel->ready.notify_all();
        return int(size);
    }
    QByteArray response;
    bool waits = false;
    if (command == CTAP_CMD_INIT) {
        // Echo the nonce; CBOR capable, no U2F messages.
        response = payload.left(8) + QByteArray::fromHex("01020304") + QByteArray::fromHex("020100000c");
    } else if (command == CTAP_CMD_CBOR) {
        // The reply is the status byte followed by the CBOR body. With presence never, a reply
        // that needs a touch is stored but not marked ready.
        const SoftwareKey::Response answer = channel->key->handle(payload);
        response = char(answer.status) + answer.body;
        waits = answer.needsTouch && channel->key->presence == SoftwareKey::Presence::never;
    } else {
        // Any other transport command fails the send.
        return -1;
    }
    std::unique_lock lock(channel->mutex);
    // Each new command clears an earlier cancel, so a cancel sent before it cannot end the next
    // wait.
    channel->cancelled = false;
    channel->waitingForTouch = waits;
    channel->response = response;
    channel->hasResponse = !waits;
    return int(size);
}

// Blocks until transmit has marked a reply ready or a held reply has been cancelled. A negative
// timeout waits without limit; a timeout that expires returns -1.
int receive(fido_dev_t *device, uint8_t, unsigned char *data, size_t size, int milliseconds)
{
    auto *channel = static_cast<Channel *>(fido_dev_io_handle(device));
    std::unique_lock lock(channel->mutex);
    const auto answered = [channel] {
        return channel->hasResponse || (channel->waitingForTouch && channel->cancelled);
    };
    if (milliseconds < 0)
        channel->ready.wait(lock, answered);
    else if (!channel->ready.wait_for(lock, std::chrono::milliseconds(milliseconds), answered))
        return -1;
    // Cancelled while waiting for a touch: the held reply is discarded and a lone keepaliveCancel
    // status is sent in its place.
    if (!channel->hasResponse) {
        channel->response = QByteArray(1, char(keepaliveCancel));
        channel->waitingForTouch = false;
    }
    // Each reply is delivered once. A second receive without a new command waits again.
    channel->hasResponse = false;
    // Copies at most size bytes. Anything beyond that is dropped, not kept for a later read.
    const size_t length = std::min(size, size_t(channel->response.size()));
    std::memcpy(data, channel->response.constData(), length);
    return int(length);
}

} // namespace

// Initialises libfido2 before any device is made from this key.
SoftwareKey::SoftwareKey()
{
    fido_init(0);
}

SoftwareKey::~SoftwareKey() = default;

// Counts every call, plugged or not, so tests can see how often the key was looked for. When
// unplugged, no device is made and nullptr is returned.
fido_dev_t *SoftwareKey::open()
{
    ++opens;
    if (!plugged)
        return nullptr;
    static const fido_dev_io_t io{openChannel, closeChannel, unusedRead, unusedWrite};
    static const fido_dev_transport_t transport{receive, transmit};
    fido_dev_t *device = fido_dev_new();
    // openChannel reads this hex text back into the pointer, so it must be the address of this
    // very object.
    const QByteArray path = QByteArray::number(reinterpret_cast<quintptr>(this), 16);
    if (fido_dev_set_io_functions(device, &io) != FIDO_OK
        || fido_dev_set_transport_functions(device, &transport) != FIDO_OK
        || fido_dev_open(device, path.constData()) != FIDO_OK) {
        // On any setup failure the half-made device is freed and nothing is returned.
        fido_dev_free(&device);
        return nullptr;
    }
    return device;
}

// The first byte selects the CTAP2 command and the rest is its CBOR parameters. An empty or
// unknown command gets invalidCommand. getInfo never needs a touch.
SoftwareKey::Response SoftwareKey::handle(const QByteArray &command)
{
    if (command.isEmpty())
        return {invalidCommand, {}, false};
    const QByteArray cbor = command.mid(1);
    switch (quint8(command.at(0))) {
    case CTAP_CBOR_GETINFO: {
        // getInfo lists the FIDO_2_0 version and the aaguid, options for resident keys and user
        // presence with no platform authenticator, a 2048-byte maximum message size, and the usb
        // and nfc transports.
        const CBOR info = CBOR::fromMap({
            {CBOR::fromInt(1), CBOR::fromArray({text("FIDO_2_0")})},
            {CBOR::fromInt(3), CBOR::fromBytes(aaguid)},
            {CBOR::fromInt(4), CBOR::fromMap({{text("rk"), CBOR::fromBool(true)},
                                              {text("up"), CBOR::fromBool(true)},
                                              {text("plat"), CBOR::fromBool(false)}})},
            {CBOR::fromInt(5), CBOR::fromInt(2048)},
            {CBOR::fromInt(9), CBOR::fromArray({text("usb"), text("nfc")})},
        });
        return {ok, info.encoded(), false};
    }
    case CTAP_CBOR_MAKECRED:
        return makeCredential(cbor);
    case CTAP_CBOR_ASSERT:
        return getAssertion(cbor);
    default:
        return {invalidCommand, {}, false};
    }
}

// Reads clientDataHash, rp, user and pubKeyCredParams at keys 1 to 4. The request is refused
// unless some param asks for alg -7, the only algorithm this key makes.
SoftwareKey::Response SoftwareKey::makeCredential(const QByteArray &cbor)
{
    const std::optional<CBOR> request = CBOR::read(cbor);
    if (!request)
        return {invalidCbor, {}, false};
    const std::optional<CBOR> hash = (*request)[CBOR::fromInt(1)];
    const std::optional<CBOR> rp = (*request)[CBOR::fromInt(2)];
    const std::optional<CBOR> user = (*request)[CBOR::fromInt(3)];
    const std::optional<CBOR> params = (*request)[CBOR::fromInt(4)];
    if (!hash || !hash->toBytes() || !rp || !user || !params || !params->toArray())
        return {missingParameter, {}, false};
    const QString rpId = *(*rp)[text("id")]->toText();
    bool es256 = false;
    for (const CBOR &param : *params->toArray())
        es256 = es256 || param[text("alg")] == CBOR::fromInt(-7);
    if (!es256)
        return {unsupportedAlgorithm, {}, false};
    const std::unique_lock lock(m_mutex);
    // An excludeList id already held for the same rpId yields excluded. That reply is flagged as
    // needing a touch, so with presence never it also waits for a cancel.
    if (const std::optional<CBOR> exclude = (*request)[CBOR::fromInt(5)]) {
        for (const CBOR &descriptor : *exclude->toArray()) {
            const auto found = m_credentials.constFind(*descriptor[text("id")]->toBytes());
            if (found != m_credentials.constEnd() && (*found)->rpId == rpId)
                return {excluded, {}, true};
        }
    }
    const std::optional<CBOR> options = (*request)[CBOR::fromInt(7)];
    const std::optional<CBOR> rk = options ? (*options)[text("rk")] : std::nullopt;

    auto credential = std::make_shared<Credential>();
    credential->rpId = rpId;
    credential->userId = *(*user)[text("id")]->toBytes();
    // The credential is resident only when options.rk is true. A missing or non-boolean rk makes
    // it non-resident.
    credential->resident = rk && rk->toBool().value_or(false);
    credential->key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    const QByteArray id = randomBytes(32);
    m_credentials.insert(id, credential);

    // Authenticator data: SHA-256 of the rpId, a flags byte, the incremented counter, the aaguid,
    // the id length as two big-endian bytes (32 gives 00 20), the id itself and the COSE public
    // key.
    QByteArray authData = sha256(rpId.toUtf8()) + char(0x41) + counterBytes(++m_counter) + aaguid;
    authData += char(id.size() >> 8);
    authData += char(id.size() & 0xff);
    authData += id + coseKey(credential->key).encoded();
    // Packed self attestation: the new credential's own key signs authData followed by
    // clientDataHash, and the statement carries only alg and sig, with no certificate.
    const QByteArray signature = sign(credential->key, authData + *hash->toBytes());
    const CBOR response = CBOR::fromMap({
        {CBOR::fromInt(1), text("packed")},
        {CBOR::fromInt(2), CBOR::fromBytes(authData)},
        {CBOR::fromInt(3), CBOR::fromMap({{text("alg"), CBOR::fromInt(-7)},
                                          {text("sig"), CBOR::fromBytes(signature)}})},
    });
    return {ok, response.encoded(), true};
}

// The rpId at key 1 and clientDataHash at key 2 are required. With an allowList, the last listed
// id held for this rpId wins. Without one, the choice is whichever resident credential for the
// rpId the unordered hash iteration reaches last.
SoftwareKey::Response SoftwareKey::getAssertion(const QByteArray &cbor)
{
    const std::optional<CBOR> request = CBOR::read(cbor);
    if (!request)
        return {invalidCbor, {}, false};
    const std::optional<CBOR> rp = (*request)[CBOR::fromInt(1)];
    const std::optional<CBOR> hash = (*request)[CBOR::fromInt(2)];
    if (!rp || !rp->toText() || !hash || !hash->toBytes())
        return {missingParameter, {}, false};
    const QString rpId = *rp->toText();
    const std::unique_lock lock(m_mutex);
    QByteArray chosen;
    if (const std::optional<CBOR> allow = (*request)[CBOR::fromInt(3)]) {
        for (const CBOR &descriptor : *allow->toArray()) {
            const QByteArray id = *descriptor[text("id")]->toBytes();
            if (m_credentials.contains(id) && m_credentials.value(id)->rpId == rpId)
                chosen = id;
        }
    } else {
        for (auto it = m_credentials.constBegin(); it != m_credentials.constEnd(); ++it) {
            if ((*it)->resident && (*it)->rpId == rpId)
                chosen = it.key();
        }
    }
    if (chosen.isEmpty())
        return {noCredentials, {}, false};
    const std::shared_ptr<Credential> credential = m_credentials.value(chosen);
    // Assertion authenticator data holds no credential: only the rpId hash, a flags byte and the
    // next counter value. The counter is shared with makeCredential, so counts keep rising across
    // both commands.
    const QByteArray authData = sha256(rpId.toUtf8()) + char(0x01) + counterBytes(++m_counter);
    CBOR::Map response{
        {CBOR::fromInt(1), CBOR::fromMap({{text("id"), CBOR::fromBytes(chosen)}, {text("type"), text("public-key")}})},
        {CBOR::fromInt(2), CBOR::fromBytes(authData)},
        {CBOR::fromInt(3), CBOR::fromBytes(sign(credential->key, authData + *hash->toBytes()))},
    };
    // The user handle is returned only for resident credentials.
    if (credential->resident)
        response.emplace_back(CBOR::fromInt(4), CBOR::fromMap({{text("id"), CBOR::fromBytes(credential->userId)}}));
    return {ok, CBOR::fromMap(response).encoded(), true};
}
