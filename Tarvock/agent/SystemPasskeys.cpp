/*
 * Performs WebAuthn create and get requests on a USB security key through libfido2. perform shows
 * the prompt and starts a worker thread that polls for a key and runs the blocking CTAP2 call. The
 * worker then queues the outcome back to the GUI thread, where resume hides the prompt and calls
 * the caller's callback. Both threads share a Job whose mutex guards the cancel flag and the key
 * in use. This lets cancel cut short the polling wait or the key's call. An outcome whose job is
 * no longer current is dropped.
 */
#include "Tarvock/agent/SystemPasskeys.h"

#include "SiteAppCore/JsonText.h"
#include "SiteAppCore/passkeys/Base64URL.h"
#include "SiteAppCore/passkeys/CBOR.h"
#include "Tarvock/agent/PasskeyPrompt.h"
#include "Tarvock/agent/SecurityKeys.h"

#include <QCoreApplication>
#include <QPointer>

#include <fido.h>

#include <condition_variable>
#include <mutex>

using namespace SiteAppCore;

namespace Tarvock {

// What the GUI thread and the worker share about the running request.
struct SystemPasskeys::Job
{
    // Guards both flags below; the condition variable wakes the worker's poll wait when cancel is
    // set.
    std::mutex mutex;
    std::condition_variable wake;
    // Set only by cancel. The worker reads it before each open and again before publishing the
    // device.
    bool cancelled = false;
    fido_dev_t *device = nullptr; // while a key works on the request
};

namespace {

using Outcome = PasskeyPerformer::Outcome;

// The pause between attempts to find a key while none is attached; a cancel ends the pause early.
constexpr std::chrono::milliseconds keyPoll(250);

// These deleters let unique_ptr free each libfido2 object on every return path; the free functions
// take the pointer's address.
struct CredFree
{
    void operator()(fido_cred_t *cred) const { fido_cred_free(&cred); }
};
struct AssertFree
{
    void operator()(fido_assert_t *assertion) const { fido_assert_free(&assertion); }
};
struct InfoFree
{
    void operator()(fido_cbor_info_t *info) const { fido_cbor_info_free(&info); }
};

// A null pointer, which libfido2 returns for fields a key did not send, gives an empty array
// whatever the size.
QByteArray bytes(const unsigned char *data, size_t size)
{
    return data ? QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)) : QByteArray();
}

const unsigned char *data(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

// Every other code, timeouts and cancels included, becomes notAllowed.
Passkey::Failure failureOf(int code)
{
    // The key found one of the excluded credentials.
    return code == FIDO_ERR_CREDENTIAL_EXCLUDED ? Passkey::Failure::invalidState
                                                : Passkey::Failure::notAllowed;
}

// Takes the first algorithm in the page's order that is one of these four. For example, RS256 then
// ES256 gives RS256. An empty or unknown list falls back to ES256.
int credentialType(const QList<qint64> &algorithms)
{
    for (const qint64 algorithm : algorithms) {
        if (algorithm == COSE_ES256 || algorithm == COSE_EDDSA || algorithm == COSE_RS256
            || algorithm == COSE_ES384)
            return int(algorithm);
    }
    return COSE_ES256;
}

// Asks the key for its info and lists its transports. If the query fails or names none, the answer
// is usb alone.
QStringList transportsOf(fido_dev_t *device)
{
    std::unique_ptr<fido_cbor_info_t, InfoFree> info(fido_cbor_info_new());
    QStringList transports;
    if (info && fido_dev_get_cbor_info(device, info.get()) == FIDO_OK) {
        char **names = fido_cbor_info_transports_ptr(info.get());
        for (size_t i = 0; i < fido_cbor_info_transports_len(info.get()); ++i)
            transports.append(QString::fromUtf8(names[i]));
    }
    return transports.isEmpty() ? QStringList{QStringLiteral("usb")} : transports;
}

// The attestation object of a new credential; "none" unless the page asked for attestation.
std::optional<QByteArray> attestationObject(const fido_cred_t *cred, const QString &preference)
{
    const QByteArray authData = bytes(fido_cred_authdata_raw_ptr(cred), fido_cred_authdata_raw_len(cred));
    if (authData.isEmpty())
        return std::nullopt;
    // Any other preference, "none" or empty included, gives the "none" format with an empty
    // statement.
    const bool conveyed = preference == u"direct" || preference == u"indirect" || preference == u"enterprise";
    CBOR format = CBOR::fromText(QStringLiteral("none"));
    CBOR statement = CBOR::fromMap({});
    // The key's statement is kept only when it was asked for and the key named a format. A
    // statement that is not a CBOR map fails the registration rather than falling back to "none".
    if (conveyed && fido_cred_fmt(cred)) {
        const std::optional<CBOR> given = CBOR::read(bytes(fido_cred_attstmt_ptr(cred), fido_cred_attstmt_len(cred)));
        if (!given || !given->toMap())
            return std::nullopt;
        format = CBOR::fromText(QString::fromUtf8(fido_cred_fmt(cred)));
        statement = *given;
    }
    return CBOR::fromMap({{CBOR::fromText(QStringLiteral("fmt")), format},
                          {CBOR::fromText(QStringLiteral("attStmt")), statement},
                          {CBOR::fromText(QStringLiteral("authData")), CBOR::fromBytes(authData)}})
        .encoded();
}

Outcome makeCredential(fido_dev_t *device, const Passkey::Request &request, const QByteArray &clientData)
{
    std::unique_ptr<fido_cred_t, CredFree> cred(fido_cred_new());
    if (!cred)
        return Passkey::Failure::notAllowed;
    const QByteArray rpId = request.rpId.toUtf8();
    const QByteArray name = request.userName.toUtf8();
    const QByteArray displayName = request.userDisplayName.toUtf8();
    // The setters are chained with &&, so the first failure skips the rest. Any failure returns
    // notAllowed before the key is asked.
    bool ok = fido_cred_set_type(cred.get(), credentialType(request.algorithms)) == FIDO_OK
        && fido_cred_set_clientdata(cred.get(), data(clientData), size_t(clientData.size())) == FIDO_OK
        && fido_cred_set_rp(cred.get(), rpId.constData(), nullptr) == FIDO_OK
        && fido_cred_set_user(cred.get(), data(request.userId), size_t(request.userId.size()),
                              name.isEmpty() ? nullptr : name.constData(),
                              displayName.isEmpty() ? nullptr : displayName.constData(), nullptr)
            == FIDO_OK;
    // The request's credential list is the exclude list for a create. A key holding one of them
    // answers with the code that failureOf turns into invalidState.
    for (const Passkey::Credential &excluded : request.credentials)
        ok = ok && fido_cred_exclude(cred.get(), data(excluded.id), size_t(excluded.id.size())) == FIDO_OK;
    // Only "required" sets these options; other values leave the key's own default.
    if (request.residentKey == u"required")
        ok = ok && fido_cred_set_rk(cred.get(), FIDO_OPT_TRUE) == FIDO_OK;
    if (request.userVerification == u"required")
        ok = ok && fido_cred_set_uv(cred.get(), FIDO_OPT_TRUE) == FIDO_OK;
    if (!ok)
        return Passkey::Failure::notAllowed;
    // Blocks on the worker until the user acts, the timeout ends or fido_dev_cancel from the GUI
    // thread interrupts it.
    const int code = fido_dev_make_cred(device, cred.get(), nullptr);
    if (code != FIDO_OK)
        return failureOf(code);

    const std::optional<QByteArray> object = attestationObject(cred.get(), request.attestation);
    if (!object)
        return Passkey::Failure::notAllowed;
    Passkey::Result result;
    result.credentialId = bytes(fido_cred_id_ptr(cred.get()), fido_cred_id_len(cred.get()));
    result.clientDataJSON = clientData;
    result.attestationObject = object;
    // A security key is always a roaming authenticator, so both results report cross-platform.
    result.attachment = QStringLiteral("cross-platform");
    result.transports = transportsOf(device);
    return result;
}

Outcome getAssertion(fido_dev_t *device, const Passkey::Request &request, const QByteArray &clientData)
{
    std::unique_ptr<fido_assert_t, AssertFree> assertion(fido_assert_new());
    if (!assertion)
        return Passkey::Failure::notAllowed;
    const QByteArray rpId = request.rpId.toUtf8();
    bool ok = fido_assert_set_clientdata(assertion.get(), data(clientData), size_t(clientData.size())) == FIDO_OK
        && fido_assert_set_rp(assertion.get(), rpId.constData()) == FIDO_OK;
    // For a get, the same list is the allow list. An empty list leaves the choice of credential to
    // the key.
    for (const Passkey::Credential &allowed : request.credentials)
        ok = ok && fido_assert_allow_cred(assertion.get(), data(allowed.id), size_t(allowed.id.size())) == FIDO_OK;
    if (request.userVerification == u"required")
        ok = ok && fido_assert_set_uv(assertion.get(), FIDO_OPT_TRUE) == FIDO_OK;
    if (!ok)
        return Passkey::Failure::notAllowed;
    const int code = fido_dev_get_assert(device, assertion.get(), nullptr);
    if (code != FIDO_OK)
        return failureOf(code);
    // Only the first assertion is read, even when the key returned several.
    if (fido_assert_count(assertion.get()) < 1)
        return Passkey::Failure::notAllowed;

    // libfido2 hands the authenticator data over as the key sent it: a CBOR byte string.
    const std::optional<CBOR> wrapped =
        CBOR::read(bytes(fido_assert_authdata_ptr(assertion.get(), 0), fido_assert_authdata_len(assertion.get(), 0)));
    // The byte string is unwrapped to give the raw authenticator data. Any other CBOR value fails
    // the request.
    if (!wrapped || !wrapped->toBytes())
        return Passkey::Failure::notAllowed;
    Passkey::Result result;
    result.credentialId = bytes(fido_assert_id_ptr(assertion.get(), 0), fido_assert_id_len(assertion.get(), 0));
    // A key may leave the credential out when only one was allowed.
    if (result.credentialId.isEmpty() && request.credentials.size() == 1)
        result.credentialId = request.credentials.first().id;
    if (result.credentialId.isEmpty())
        return Passkey::Failure::notAllowed;
    result.clientDataJSON = clientData;
    result.authenticatorData = *wrapped->toBytes();
    result.signature = bytes(fido_assert_sig_ptr(assertion.get(), 0), fido_assert_sig_len(assertion.get(), 0));
    const QByteArray user = bytes(fido_assert_user_id_ptr(assertion.get(), 0), fido_assert_user_id_len(assertion.get(), 0));
    // An empty user id leaves userHandle unset rather than empty.
    if (!user.isEmpty())
        result.userHandle = user;
    result.attachment = QStringLiteral("cross-platform");
    return result;
}

// Waits for a key, then lets it answer; runs on the worker thread.
Outcome run(SystemPasskeys::Job &job, SecurityKeys &keys, const Passkey::Request &request,
            const QByteArray &clientData)
{
    fido_dev_t *device = nullptr;
    // Tries to open a key every keyPoll until one opens or a cancel is seen. The mutex is not held
    // during open, so cancel never waits on it.
    while (!device) {
        {
            std::unique_lock lock(job.mutex);
            if (job.cancelled)
                return Passkey::Failure::notAllowed;
        }
        device = keys.open();
        if (device)
            break;
        std::unique_lock lock(job.mutex);
        // The predicate makes a cancel that arrived before the wait return at once, and it ignores
        // spurious wakes.
        job.wake.wait_for(lock, keyPoll, [&job] { return job.cancelled; });
    }
    {
        std::unique_lock lock(job.mutex);
        // A cancel that came during open is honoured here, before the device is published for
        // cancel to see.
        if (job.cancelled) {
            fido_dev_close(device);
            fido_dev_free(&device);
            return Passkey::Failure::notAllowed;
        }
        // From here until it is cleared, cancel may call fido_dev_cancel on this device.
        job.device = device;
    }
    // The key gives up by itself once the request's time is over.
    fido_dev_set_timeout(device, int(request.timeout * 1000));
    const Outcome outcome = request.kind == Passkey::Request::Kind::create
        ? makeCredential(device, request, clientData)
        : getAssertion(device, request, clientData);
    {
        std::unique_lock lock(job.mutex);
        // Cleared under the mutex before closing, so cancel never touches a closed device.
        job.device = nullptr;
    }
    fido_dev_close(device);
    fido_dev_free(&device);
    return outcome;
}

} // namespace

// The prompt becomes a child of this object, and the user's cancel from it ends the running
// request.
SystemPasskeys::SystemPasskeys(std::shared_ptr<SecurityKeys> keys, PasskeyPrompt *prompt, QObject *parent)
    : QObject(parent)
    , m_keys(std::move(keys))
    , m_prompt(prompt)
{
    m_prompt->setParent(this);
    connect(m_prompt, &PasskeyPrompt::cancelled, this, &SystemPasskeys::cancel);
}

SystemPasskeys::~SystemPasskeys()
{
    // Cancelling first makes a worker that is polling or blocked on a key return, so the join
    // ends. Its queued outcome then finds self null and is dropped.
    cancel();
    join();
}

bool SystemPasskeys::available() const
{
    return passkeysAvailable();
}

// Writes the JSON by hand with fixed key order: type, challenge as base64url, origin. The key
// signs these exact bytes, and they are also returned as clientDataJSON.
QByteArray SystemPasskeys::clientDataJSON(const Passkey::Request &request)
{
    using SiteAppCore::JsonText::stringLiteral;
    const auto slashes = SiteAppCore::JsonText::Slashes::plain;
    const QString type = request.kind == Passkey::Request::Kind::create ? QStringLiteral("webauthn.create")
                                                                       : QStringLiteral("webauthn.get");
    const QString text = QStringLiteral("{\"type\":%1,\"challenge\":%2,\"origin\":%3}")
                             .arg(stringLiteral(type, slashes),
                                  stringLiteral(Base64URL::encode(request.challenge), slashes),
                                  stringLiteral(request.origin, slashes));
    return text.toUtf8();
}

void SystemPasskeys::perform(const Passkey::Request &request, const QRectF &anchor,
                             std::function<void(Outcome)> done)
{
    // Only a platform authenticator could serve a registration limited to one.
    if (!available()
        || (request.kind == Passkey::Request::Kind::create && request.attachment == u"platform")) {
        // A refusal calls done at once, before perform returns, and starts no worker.
        done(Passkey::Failure::notAllowed);
        return;
    }
    // Assigning to a joinable std::thread would end the program, so the previous worker is waited
    // for first.
    join();
    m_done = std::move(done);
    m_prompt->show(anchor);

    // Each request gets a new Job. The worker holds its own reference, so the job outlives the
    // reset of m_job in resume.
    auto job = std::make_shared<Job>();
    m_job = job;
    const QByteArray clientData = clientDataJSON(request);
    // The worker gets its own copies of the keys pointer, request and client data, so it needs
    // nothing from this object while it runs.
    std::shared_ptr<SecurityKeys> keys = m_keys;
    QPointer<SystemPasskeys> self(this);
    m_worker = std::thread([job, keys, request, clientData, self] {
        Outcome outcome = run(*job, *keys, request, clientData);
        // Queued to qApp so the outcome reaches the GUI thread. The check drops it if this object
        // is gone or a newer request replaced the job.
        QMetaObject::invokeMethod(
            qApp,
            [self, job, outcome = std::move(outcome)] {
                if (self && self->m_job == job)
                    self->resume(outcome);
            },
            Qt::QueuedConnection);
    });
}

void SystemPasskeys::cancel()
{
    // With no job, as after resume, there is nothing to cancel.
    if (!m_job)
        return;
    std::unique_lock lock(m_job->mutex);
    m_job->cancelled = true;
    // Aborts a blocked CTAP call. Holding the lock keeps the worker from closing the device
    // meanwhile.
    if (m_job->device)
        fido_dev_cancel(m_job->device);
    m_job->wake.notify_all();
}

void SystemPasskeys::resume(Outcome outcome)
{
    // m_job is reset first so a later cancel does nothing. done is taken out and cleared before
    // the call, so a callback that starts a new perform can set m_done freely.
    m_job.reset();
    m_prompt->hide();
    std::function<void(Outcome)> done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(std::move(outcome));
}

void SystemPasskeys::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace Tarvock
