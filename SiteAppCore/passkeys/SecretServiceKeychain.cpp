#include "SiteAppCore/passkeys/SecretServiceKeychain.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace SiteAppCore {

namespace {

void run(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    if (!done)
        loop.exec();
}

struct ReadResult
{
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
};

ReadResult read(const QString &service, const QString &account)
{
    QKeychain::ReadPasswordJob job(service);
    job.setKey(account);
    run(job);
    return {job.error(), job.error() == QKeychain::NoError ? job.binaryData() : QByteArray()};
}

} // namespace

std::optional<QByteArray> SecretServiceKeychain::find(const QString &service, const QString &account)
{
    const ReadResult result = read(service, account);
    if (result.error != QKeychain::NoError)
        return std::nullopt;
    return result.data;
}

bool SecretServiceKeychain::add(const QString &service, const QString &account, const QString &,
                                const QByteArray &data)
{
    // The Secret Service replaces an item on write; adding must not.
    if (read(service, account).error != QKeychain::EntryNotFound)
        return false;
    QKeychain::WritePasswordJob job(service);
    job.setKey(account);
    job.setBinaryData(data);
    run(job);
    return job.error() == QKeychain::NoError;
}

} // namespace SiteAppCore
