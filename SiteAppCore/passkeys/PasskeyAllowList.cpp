/*
 * Keeps a JSON array of rows, each signed with HMAC-SHA256 over its fields joined by two control
 * characters, so a row edited outside this code no longer verifies. The key comes from a KeySource
 * through two shared blocks: SharedKey keeps a given key for every copy, and Answer makes one
 * request's copies ask only once. Each write takes a process-wide lock, reads the verified rows
 * through rows(), changes them, then save() writes back only the rows whose bundle still exists.
 * forget and names read the raw file and need no key.
 */
#include "SiteAppCore/passkeys/PasskeyAllowList.h"

#include "SiteAppCore/JsonText.h"
#include "SiteAppCore/files/Files.h"
#include "SiteAppCore/links/LinkRules.h"
#include "SiteAppCore/record/MadeApp.h"
#include "SiteAppCore/record/SiteAddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QUrl>

#include <algorithm>
#include <mutex>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace SiteAppCore {

namespace {

// The two separators of message(): fields of a row are joined by the record separator, kept sites
// by the unit separator.
constexpr char16_t unitSeparator = u'\u001F';
constexpr char16_t recordSeparator = u'\u001E';

// Allow-list writes of this process take turns, so two builds finishing
// together each see the other's row.
QMutex &writeLock()
{
    // One lock for every list in the process, whatever its file, so put, remove, refresh and
    // forget never overlap with each other.
    static QMutex lock;
    return lock;
}

bool isCleanText(const QString &text)
{
    return !text.contains(unitSeparator) && !text.contains(recordSeparator);
}

std::optional<PasskeyAllowList::Row> rowFromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QStringList texts{QStringLiteral("bundleId"), QStringLiteral("cdhash"),
                            QStringLiteral("bundle"), QStringLiteral("home"), QStringLiteral("mac")};
    // A row must be an object with a "kept" array and five string members; any other shape makes
    // the whole row absent, and rows() then drops the whole file.
    if (!value.isObject() || !object.value(QStringLiteral("kept")).isArray())
        return std::nullopt;
    for (const QString &key : texts) {
        if (!object.value(key).isString())
            return std::nullopt;
    }
    PasskeyAllowList::Row row;
    // Every kept entry must be a string; one number or null in the array rejects the row.
    for (const QJsonValue &site : object.value(QStringLiteral("kept")).toArray()) {
        if (!site.isString())
            return std::nullopt;
        row.kept.append(site.toString());
    }
    row.bundleId = object.value(QStringLiteral("bundleId")).toString();
    row.cdhash = object.value(QStringLiteral("cdhash")).toString();
    row.bundle = object.value(QStringLiteral("bundle")).toString();
    row.home = object.value(QStringLiteral("home")).toString();
    row.mac = object.value(QStringLiteral("mac")).toString();
    return row;
}

QJsonObject rowToJson(const PasskeyAllowList::Row &row)
{
    return {
        {QStringLiteral("bundleId"), row.bundleId},
        {QStringLiteral("cdhash"), row.cdhash},
        {QStringLiteral("bundle"), row.bundle},
        {QStringLiteral("home"), row.home},
        {QStringLiteral("kept"), QJsonArray::fromStringList(row.kept)},
        {QStringLiteral("mac"), row.mac},
    };
}

} // namespace

bool PasskeyAllowList::Row::isClean() const
{
    return isCleanText(bundleId) && isCleanText(cdhash) && isCleanText(bundle)
        && isCleanText(home) && std::all_of(kept.begin(), kept.end(), isCleanText);
}

// The mac field is left out, since it is the HMAC of this text. For example bundleId "a", cdhash
// "b", bundle "c", home "d" and kept ["x", "y"] give "a", RS, "b", RS, "c", RS, "d", RS, "x", US,
// "y" as UTF-8.
QByteArray PasskeyAllowList::Row::message() const
{
    const QStringList parts{bundleId, cdhash, bundle, home, kept.join(QChar(unitSeparator))};
    return parts.join(QChar(recordSeparator)).toUtf8();
}

bool PasskeyAllowList::Row::allows(const QString &origin) const
{
    const QUrl url(origin, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return false;
    // The home is read as every other part of the app reads its address.
    const std::optional<QUrl> homeAddress = parseURL(home);
    // A home that does not parse falls back to the file URL of "/", so the check runs on the kept
    // sites alone instead of failing.
    const LinkRules rules(homeAddress.value_or(QUrl::fromLocalFile(QStringLiteral("/"))), kept,
                          false, {});
    return LinkRules::isInside(host, rules.home, rules.kept);
}

// The key once given, shared by every copy of the list.
struct PasskeyAllowList::SharedKey
{
    // Held while the source runs and while the key is read, so two requests never ask the source
    // at the same time.
    QMutex lock;
    KeySource source;
    // Stays empty after a refusal, so a later Answer asks the source again; once set, it is never
    // asked again.
    std::optional<QByteArray> key;
};

// The answer of one request: its copies ask once between them.
struct PasskeyAllowList::Answer
{
    // Copies share this block through the copied shared pointer, so one call_once covers them all;
    // forNewRequest gives a fresh one.
    std::once_flag asked;
    std::optional<QByteArray> key;
};

PasskeyAllowList::PasskeyAllowList(std::shared_ptr<Files> files, QString file, QByteArray key)
    : PasskeyAllowList(std::move(files), std::move(file), KeySource([key] { return std::optional(key); }))
{}

PasskeyAllowList::PasskeyAllowList(std::shared_ptr<Files> files, QString file, KeySource key)
    : m_files(std::move(files))
    , m_file(std::move(file))
    , m_key(std::make_shared<SharedKey>())
    , m_answer(std::make_shared<Answer>())
{
    m_key->source = std::move(key);
}

PasskeyAllowList PasskeyAllowList::forNewRequest() const
{
    PasskeyAllowList copy = *this;
    copy.m_answer = std::make_shared<Answer>();
    return copy;
}

std::optional<QByteArray> PasskeyAllowList::key() const
{
    // The first caller of this request runs the body and others wait on the once flag; a key
    // already held by SharedKey is reused without asking.
    std::call_once(m_answer->asked, [this] {
        const QMutexLocker locker(&m_key->lock);
        if (!m_key->key)
            m_key->key = m_key->source();
        m_answer->key = m_key->key;
    });
    return m_answer->key;
}

QByteArray PasskeyAllowList::mac(const Row &row) const
{
    const std::optional<QByteArray> key = this->key();
    // Without a key the MAC is empty, which verifies() treats as a mismatch.
    if (!key)
        return {};
    const QByteArray message = row.message();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key->constData(), int(key->size()),
              reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()),
              digest, &length)) {
        return {};
    }
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

bool PasskeyAllowList::verifies(const Row &row) const
{
    // Base64 without its "=" padding is not the text this list writes.
    if (row.mac.size() % 4 != 0)
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(row.mac.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QByteArray &given = decoded.decoded;
    const QByteArray expected = mac(row);
    // The comparison takes the same time wherever the bytes differ, and sizes are checked first so
    // it never reads past either buffer.
    return !expected.isEmpty() && given.size() == expected.size()
        && CRYPTO_memcmp(given.constData(), expected.constData(), size_t(expected.size())) == 0;
}

QList<PasskeyAllowList::Row> PasskeyAllowList::rows() const
{
    // Without a key no row can be checked, so the list reads as empty and the file is not touched.
    if (!key())
        return {};
    const std::optional<QByteArray> data = m_files->read(m_file);
    if (!data)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QList<Row> all;
    for (const QJsonValue &value : document.array()) {
        const std::optional<Row> row = rowFromJson(value);
        // One malformed row empties the whole result rather than dropping that row alone.
        if (!row)
            return {};
        all.append(*row);
    }
    QList<Row> verified;
    for (const Row &row : all) {
        // A well-formed row whose MAC does not verify is dropped silently while the others stay.
        if (verifies(row))
            verified.append(row);
    }
    return verified;
}

std::optional<PasskeyAllowList::Row> PasskeyAllowList::row(const QString &bundleId,
                                                           const QString &cdhash) const
{
    // An empty cdhash never matches, even against a row stored with an empty one.
    if (cdhash.isEmpty())
        return std::nullopt;
    // Rows keep lower-case hex, so a caller's upper-case hash is lowered before comparing.
    const QString wanted = cdhash.toLower();
    for (const Row &row : rows()) {
        if (row.bundleId == bundleId && row.cdhash == wanted)
            return row;
    }
    return std::nullopt;
}

bool PasskeyAllowList::names(const QString &bundleId) const
{
    const std::optional<QByteArray> data = m_files->read(m_file);
    if (!data)
        return false;
    // Invalid JSON or a non-array gives an empty array, so the answer is false; MACs are not
    // checked.
    const QJsonArray array = QJsonDocument::fromJson(*data).array();
    return std::any_of(array.begin(), array.end(), [&bundleId](const QJsonValue &value) {
        return value.toObject().value(QStringLiteral("bundleId")).toString() == bundleId;
    });
}

void PasskeyAllowList::put(const Row &row)
{
    if (!key())
        return;
    const QMutexLocker locker(&writeLock());
    putUnlocked(row);
}

void PasskeyAllowList::putUnlocked(const Row &row)
{
    QList<Row> kept;
    // The old row of the same bundle identifier is dropped first, so each identifier keeps at most
    // one row.
    for (const Row &old : rows()) {
        if (old.bundleId != row.bundleId)
            kept.append(old);
    }
    // A row holding a separator is not written; the old row of that identifier is still taken out.
    if (row.isClean()) {
        Row signedRow = row;
        // The MAC is computed over message(), which leaves out the mac field, so the empty mac of
        // an incoming row changes nothing.
        signedRow.mac = QString::fromLatin1(mac(row).toBase64());
        kept.append(signedRow);
    }
    save(kept);
}

void PasskeyAllowList::remove(const QString &bundleId)
{
    if (!key())
        return;
    const QMutexLocker locker(&writeLock());
    QList<Row> kept;
    for (const Row &old : rows()) {
        if (old.bundleId != bundleId)
            kept.append(old);
    }
    save(kept);
}

void PasskeyAllowList::refresh(const MadeApp &app)
{
    if (!key())
        return;
    const QMutexLocker locker(&writeLock());
    for (const Row &old : rows()) {
        if (old.bundleId != app.bundleId)
            continue;
        // Bundle identifier, cdhash and bundle path are kept from the old row; home and kept sites
        // come from the app, and the empty mac is filled in by putUnlocked.
        putUnlocked({old.bundleId, old.cdhash, old.bundle, app.spec.address, app.spec.keptSites, {}});
        return;
    }
}

void PasskeyAllowList::forget(const QString &bundleId)
{
    const QMutexLocker locker(&writeLock());
    const std::optional<QByteArray> data = m_files->read(m_file);
    if (!data)
        return;
    // The raw array is filtered without checking MACs, so rows that no longer verify can still be
    // taken out.
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    QJsonArray kept;
    for (const QJsonValue &value : document.array()) {
        if (value.toObject().value(QStringLiteral("bundleId")).toString() != bundleId)
            kept.append(value);
    }
    // The file is written only when a row was taken out; unreadable JSON reads as an empty array
    // and leaves the file as it stands.
    if (kept.size() != document.array().size())
        m_files->write(*JsonText::pretty(kept), m_file);
}

void PasskeyAllowList::save(const QList<Row> &rows)
{
    QJsonArray array;
    for (const Row &row : rows) {
        // Rows whose bundle path no longer exists are dropped on every write, so apps removed from
        // disk leave the list at its next change.
        if (m_files->exists(row.bundle))
            array.append(rowToJson(row));
    }
    // Rows hold only texts, which always encode.
    m_files->write(*JsonText::pretty(array), m_file);
}

} // namespace SiteAppCore
