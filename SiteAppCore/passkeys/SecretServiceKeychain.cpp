#include "SiteAppCore/passkeys/SecretServiceKeychain.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QMap>
#include <QThread>

#include <qt6keychain/keychain.h>

namespace SiteAppCore {

namespace {

// The keychain library and the Secret Service library under it serve one
// thread only: every job of this process runs on this one, whichever thread
// asks. It runs until the process ends.
QObject &keychainThread()
{
    static QObject *const context = [] {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("keychain"));
        thread->start();
        auto *object = new QObject;
        object->moveToThread(thread);
        return object;
    }();
    return *context;
}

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

bool isRefusal(QKeychain::Error error)
{
    return error != QKeychain::NoError && error != QKeychain::EntryNotFound;
}

// Whether the service holds the keychain library's item of that service and
// account in a locked collection. The library reads a locked item by asking
// the user to unlock its collection, and tells a cancelled question as "not
// found": then the item is still locked. The search itself asks nothing.
bool heldLocked(const QString &service, const QString &account)
{
    using Attributes = QMap<QString, QString>;
    [[maybe_unused]] static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(Attributes{{QStringLiteral("user"), account}, {QStringLiteral("server"), service}});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(search);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return false;
    return !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
}

// The item as the user's answer gives it: one still locked after its
// question was refused, not missing.
ReadResult answeredRead(const QString &service, const QString &account)
{
    ReadResult result;
    SecretServiceKeychain::serve([&] { result = read(service, account); });
    if (result.error == QKeychain::EntryNotFound && heldLocked(service, account))
        result.error = QKeychain::AccessDenied;
    return result;
}

} // namespace

void SecretServiceKeychain::serve(const std::function<void()> &work)
{
    QObject &context = keychainThread();
    if (QThread::currentThread() == context.thread())
        work();
    else
        QMetaObject::invokeMethod(&context, work, Qt::BlockingQueuedConnection);
}

std::optional<QByteArray> SecretServiceKeychain::find(const QString &service, const QString &account)
{
    if (m_refused)
        return std::nullopt;
    const ReadResult result = answeredRead(service, account);
    m_refused = isRefusal(result.error);
    if (result.error != QKeychain::NoError)
        return std::nullopt;
    return result.data;
}

bool SecretServiceKeychain::add(const QString &service, const QString &account, const QString &,
                                const QByteArray &data)
{
    if (m_refused)
        return false;
    // The Secret Service replaces an item on write; adding must not.
    const QKeychain::Error found = answeredRead(service, account).error;
    m_refused = isRefusal(found);
    if (found != QKeychain::EntryNotFound)
        return false;
    QKeychain::Error written = QKeychain::OtherError;
    serve([&] {
        QKeychain::WritePasswordJob job(service);
        job.setKey(account);
        job.setBinaryData(data);
        run(job);
        written = job.error();
    });
    m_refused = isRefusal(written);
    return written == QKeychain::NoError;
}

} // namespace SiteAppCore
