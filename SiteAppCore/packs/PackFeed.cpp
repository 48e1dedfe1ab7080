/*
 * Runs one pack check as a chain of asynchronous steps owned by a shared Run. It fetches the
 * manifest, then the signature beside it, and verifies both through the check's callback. The
 * installed version is compared on the thread pool, and each offered file is fetched in order with
 * its SHA-256 checked. Everything is then written to a staging folder that is renamed to the
 * version folder. Each continuation holds a shared pointer to the Run, keeping it alive until its
 * promise gets an outcome.
 */
#include "SiteAppCore/packs/PackFeed.h"

#include "SiteAppCore/lookup/SiteFetch.h"
#include "SiteAppCore/packs/BlockPack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace SiteAppCore {

QString PackFeedOutcome::text() const
{
    switch (kind) {
    case Kind::installed:
        return QStringLiteral("installed(%1)").arg(version);
    case Kind::upToDate:
        return QStringLiteral("upToDate(%1)").arg(version);
    case Kind::offline:
        return QStringLiteral("offline");
    case Kind::refused:
        return QStringLiteral("refused");
    }
    return {};
}

namespace PackFeedRun {

namespace {

// The dot prefix keeps staging folders apart from version names; leftovers of an interrupted
// install are swept by this prefix after the next successful one.
const QString stagingPrefix = QStringLiteral(".incoming-");

// The address of a file in the manifest's server folder.
QUrl besideManifest(const QUrl &manifest, const QString &name)
{
    QUrl url = manifest;
    const QString path = manifest.path(QUrl::FullyDecoded);
    // The decoded path is cut after its last slash, so a manifest at /a/b/m.json with name s.sig
    // gives /a/b/s.sig; host and query stay as in the manifest URL.
    url.setPath(path.left(path.lastIndexOf(u'/') + 1) + name, QUrl::DecodedMode);
    return url;
}

std::optional<QByteArray> fetched(const SiteFetch::Result &result)
{
    const auto *answer = std::get_if<SiteFetch::Answer>(&result);
    // A transport failure, any status but 200, or a body over packDownloadLimit counts as not
    // fetched, which the run turns into offline.
    if (!answer || answer->response.statusCode != 200 || answer->body.size() > packDownloadLimit)
        return std::nullopt;
    return answer->body;
}

// Removes a file, a link or a whole folder; a link is never followed.
void removeEntry(const QString &path)
{
    const QFileInfo info(path);
    // isDir follows links, so the isSymLink test keeps a link to a folder from having its target's
    // contents removed.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write or a failed flush counts as failure; the file closes when QFile goes out of
    // scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

struct Download
{
    QString name;
    QByteArray bytes;
};

PackFeedOutcome install(const QString &folder, qint64 version, const QList<Download> &downloads,
                        const QString &manifestName, const QByteArray &manifest, const QString &signatureName,
                        const QByteArray &signature)
{
    // A fresh UUID names the staging folder, so each install stages in its own folder next to the
    // version folders.
    const QString staging = folder + u'/' + stagingPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString versionName = QString::number(version);
    const QString destination = folder + u'/' + versionName;

    // From the first failed step on, stored stays false and && skips every later write.
    bool stored = QDir().mkpath(staging);
    for (const Download &download : downloads)
        stored = stored && writeFile(staging + u'/' + download.name, download.bytes);
    stored = stored && writeFile(staging + u'/' + manifestName, manifest)
             && writeFile(staging + u'/' + signatureName, signature);
    if (stored) {
        // Any existing folder of the same version is removed first, so the rename puts the new
        // folder in its place.
        removeEntry(destination);
        stored = QDir().rename(staging, destination);
    }
    if (!stored) {
        removeEntry(staging);
        return PackFeedOutcome::refused();
    }

    // Only after the move succeeds are the other version folders (names packNumber accepts) and
    // stray staging folders removed; any other name, and the new version, stay.
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : entries) {
        if (name != versionName && (packNumber(name) || name.startsWith(stagingPrefix)))
            removeEntry(folder + u'/' + name);
    }
    return PackFeedOutcome::installed(version);
}

// One check, one step after another; each fetch continues where its
// future finishes, and the disk work runs on the thread pool.
class Run : public std::enable_shared_from_this<Run>
{
public:
    explicit Run(Check check)
        : m_check(std::move(check))
    {}

    QFuture<PackFeedOutcome> begin()
    {
        m_promise.start();
        QFuture<PackFeedOutcome> future = m_promise.future();
        // Without a usable manifest address or a fetcher, the check answers offline without any
        // network access.
        if (!m_check.manifest.isValid() || m_check.manifest.isEmpty() || !m_check.fetch)
            finish(PackFeedOutcome::offline());
        else
            get(m_check.manifest, [](Run &run, QByteArray bytes) { run.gotManifest(std::move(bytes)); });
        return future;
    }

private:
    using Step = void (*)(Run &, QByteArray);

    void get(const QUrl &url, Step next)
    {
        // The continuation captures self, so the Run lives on after start has returned, until its
        // last step runs.
        auto self = shared_from_this();
        m_check.fetch->fetch(url).then([self, next](const SiteFetch::Result &result) {
            std::optional<QByteArray> bytes = fetched(result);
            if (!bytes)
                self->finish(PackFeedOutcome::offline());
            else
                next(*self, std::move(*bytes));
        }).onCanceled([self] { self->finish(PackFeedOutcome::offline()); });
    }

    void gotManifest(QByteArray bytes)
    {
        m_manifest = std::move(bytes);
        get(besideManifest(m_check.manifest, m_check.signatureName),
            [](Run &run, QByteArray signature) { run.gotSignature(std::move(signature)); });
    }

    void gotSignature(QByteArray bytes)
    {
        m_signature = std::move(bytes);
        // verify both checks the signature and decodes the manifest; a failure is refused rather
        // than offline, since the bytes did arrive.
        const std::optional<Offer> offer = m_check.verify(m_manifest, m_signature);
        if (!offer) {
            finish(PackFeedOutcome::refused());
            return;
        }
        m_offer = *offer;
        auto self = shared_from_this();
        // The installed version is read on the thread pool because the callback looks at the
        // copies on disk.
        QtConcurrent::run(m_check.installedVersion).then([self](qint64 installed) {
            // An equal version counts as up to date, so a version is never fetched again; 0 means
            // no copy, so any positive offer proceeds.
            if (installed >= self->m_offer.version)
                self->finish(PackFeedOutcome::upToDate(installed));
            else
                self->nextFile();
        });
    }

    void nextFile()
    {
        // The size of m_downloads is the index of the next file, so files are fetched one at a
        // time in offer order. An offer with no files goes straight to storeAll.
        if (m_downloads.size() == m_offer.files.size()) {
            storeAll();
            return;
        }
        const PackFile &file = m_offer.files[m_downloads.size()];
        get(besideManifest(m_check.manifest, file.name), [](Run &run, QByteArray bytes) { run.gotFile(std::move(bytes)); });
    }

    void gotFile(QByteArray bytes)
    {
        const PackFile &file = m_offer.files[m_downloads.size()];
        // One wrong digest rejects the whole pack before anything touches the disk.
        if (BlockPack::sha256(bytes) != file.sha256) {
            finish(PackFeedOutcome::refused());
            return;
        }
        m_downloads.append({file.name, std::move(bytes)});
        nextFile();
    }

    void storeAll()
    {
        auto self = shared_from_this();
        // The writes run on the thread pool; no other step touches the Run's data while install
        // reads it.
        QtConcurrent::run([self] {
            const Check &check = self->m_check;
            return install(check.folder, self->m_offer.version, self->m_downloads, check.manifestName,
                           self->m_manifest, check.signatureName, self->m_signature);
        }).then([self](PackFeedOutcome outcome) { self->finish(outcome); });
    }

    void finish(PackFeedOutcome outcome)
    {
        m_promise.addResult(outcome);
        m_promise.finish();
    }

    Check m_check;
    QPromise<PackFeedOutcome> m_promise;
    QByteArray m_manifest;
    QByteArray m_signature;
    Offer m_offer;
    QList<Download> m_downloads;
};

} // namespace

QFuture<PackFeedOutcome> start(Check check)
{
    return std::make_shared<Run>(std::move(check))->begin();
}

} // namespace PackFeedRun
} // namespace SiteAppCore
