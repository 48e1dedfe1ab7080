/*
 * Tests PasskeyAgent's allow-list key and list. allowListKey reads a 32-byte key from a fixed
 * keychain service and account and stores a new one the first time. It gives nothing when the
 * keychain refuses or holds a key of another size. allowList pairs that key with a file under the
 * given support folder. MemoryKeychain stands in for the keychain, counting adds and unlock
 * prompts. RenamedKeychain redirects to a per-run service, so live runs against the Secret
 * Service, from the test thread and from a worker thread, touch only their own item, which
 * deleteItem then removes.
 */
#include "SiteAppCore/passkeys/PasskeyAgent.h"

#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/passkeys/Keychain.h"
#include "SiteAppCore/passkeys/SecretServiceKeychain.h"

#include "Platform/tests/TestPrograms.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QtConcurrent>

#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

using namespace SiteAppCore;

namespace {

struct Item
{
    QString label;
    QByteArray data;
};

// A locked keychain asks the user at each call until the user unlocks it,
// as the Secret Service does; one that does not answer refuses every question.
class MemoryKeychain : public Keychain
{
public:
    // answers is the user's reply to an unlock prompt, and locked makes the next call prompt;
    // items are keyed by (service, account).
    bool answers = true;
    bool locked = false;
    QHash<QPair<QString, QString>, Item> items;
    int adds = 0;
    int questions = 0;

    std::optional<QByteArray> find(const QString &service, const QString &account) override
    {
        // A refused answer and a missing item both give nullopt; only refused() tells them apart.
        if (!answered() || !items.contains({service, account}))
            return std::nullopt;
        return items.value({service, account}).data;
    }
    bool add(const QString &service, const QString &account, const QString &label,
             const QByteArray &data) override
    {
        // Counted before any check, so refused or duplicate adds still show in adds.
        ++adds;
        // An existing item is never overwritten; add returns false instead.
        if (!answered() || items.contains({service, account}))
            return false;
        items.insert({service, account}, {label, data});
        return true;
    }
    bool refused() const override { return m_refused; }

private:
    // Each call on a locked keychain asks once. A yes unlocks it, so later calls ask nothing,
    // while a no leaves it locked. Refusal sticks: after one no, refused() stays true for the
    // keychain's life. Example: locked with answers true gives questions 1 however many calls
    // follow.
    bool answered()
    {
        if (locked) {
            ++questions;
            locked = !answers;
        }
        m_refused = m_refused || !answers;
        return answers;
    }

    bool m_refused = false;
};

// Sends the allow-list key's items to a service of the test's own, so a run
// outside the test session leaves the user's real key item alone.
class RenamedKeychain : public Keychain
{
public:
    // Keeps a reference to inner, which must outlive this object.
    RenamedKeychain(Keychain &inner, QString service)
        : m_inner(inner)
        , m_service(std::move(service))
    {}
    // The caller's service is replaced by m_service; the account passes through unchanged.
    std::optional<QByteArray> find(const QString &, const QString &account) override
    {
        return m_inner.find(m_service, account);
    }
    bool add(const QString &, const QString &account, const QString &label, const QByteArray &data) override
    {
        return m_inner.add(m_service, account, label, data);
    }
    bool refused() const override { return m_inner.refused(); }

private:
    Keychain &m_inner;
    QString m_service;
};

// Holds no files and ignores every write, for tests that only need the path a list would use.
class NoFiles : public Files
{
public:
    bool exists(const QString &) const override { return false; }
    std::optional<QByteArray> read(const QString &) const override { return std::nullopt; }
    void write(const QByteArray &, const QString &) override {}
    void copy(const QString &, const QString &) override {}
    void move(const QString &, const QString &) override {}
    void remove(const QString &) override {}
    QStringList list(const QString &) const override { return {}; }
    void clearQuarantine(const QString &) override {}
    qint64 allocatedSize(const QString &) const override { return 0; }
    void trash(const QString &) override {}
    void removeDefaults(const QString &, const QString &) override {}
};

// The service and account the agent stores its key under; tests read keychain.items through this
// pair to see what the agent wrote.
const QPair<QString, QString> keyItem{QStringLiteral("Tarvock passkey apps"),
                                      QStringLiteral("com.quelmerid.harbrix.tarvock")};

bool secretServiceAnswers()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // The Secret Service counts as present when its well-known name is registered on the session
    // bus; a missing bus interface counts as absent.
    return bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

void deleteItem(const QString &service, const QString &account)
{
    // The job lives on the stack, so setAutoDelete(false) keeps the library from deleting it when
    // it finishes. The local event loop blocks until the finished signal arrives.
    SecretServiceKeychain::serve([&] {
        QKeychain::DeletePasswordJob job(service);
        job.setAutoDelete(false);
        job.setKey(account);
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
    });
}

} // namespace

TEST(PasskeyAgent, MakesTheKeyOnceAndFindsItAfterwards)
{
    MemoryKeychain keychain;
    const std::optional<QByteArray> made = PasskeyAgent::allowListKey(keychain);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->size(), 32);
    ASSERT_TRUE(keychain.items.contains(keyItem));
    EXPECT_EQ(keychain.items.value(keyItem).data, *made);
    EXPECT_EQ(keychain.items.value(keyItem).label, QStringLiteral("Tarvock passkey apps"));

    // A second call finds the stored key and adds nothing, so adds stays 1; a fresh keychain
    // yields a different key.
    EXPECT_EQ(PasskeyAgent::allowListKey(keychain), made);
    EXPECT_EQ(keychain.adds, 1);

    MemoryKeychain other;
    EXPECT_NE(PasskeyAgent::allowListKey(other), made);
}

TEST(PasskeyAgent, NoKeyWhenTheKeychainCannotKeepOne)
{
    // A 16-byte item gives no key and is left as it was, not replaced.
    MemoryKeychain wrongSize;
    wrongSize.items.insert(keyItem, {QStringLiteral("Tarvock passkey apps"), QByteArray(16, 'x')});
    EXPECT_FALSE(PasskeyAgent::allowListKey(wrongSize).has_value());
    EXPECT_EQ(wrongSize.items.value(keyItem).data, QByteArray(16, 'x'));

    MemoryKeychain silent;
    silent.answers = false;
    EXPECT_FALSE(PasskeyAgent::allowListKey(silent).has_value());
    // allowList gives nothing as well when the key cannot be had.
    EXPECT_FALSE(PasskeyAgent::allowList(QStringLiteral("/support"), silent, std::make_shared<NoFiles>())
                     .has_value());
}

// A locked keychain asks the user; the answer, yes or no, is the one question
// of the key, whether or not the key is there yet.
TEST(PasskeyAgent, ALockedKeychainAsksOnceForTheKey)
{
    const struct
    {
        const char *name;
        bool keyThere;
        bool answers;
    } cases[] = {
        {"key there, unlocked", true, true},
        {"key there, refused", true, false},
        {"no key yet, unlocked", false, true},
        {"no key yet, refused", false, false},
    };
    // The key is found on the first, prompting call, or is missing there and added to a keychain
    // already unlocked. After a no, questions stays 1 only if the agent skips add, so no key is
    // created.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryKeychain keychain;
        keychain.locked = true;
        keychain.answers = c.answers;
        if (c.keyThere)
            keychain.items.insert(keyItem, {QStringLiteral("Tarvock passkey apps"), QByteArray(32, 'k')});
        const std::optional<QByteArray> key = PasskeyAgent::allowListKey(keychain);
        EXPECT_EQ(key.has_value(), c.answers);
        EXPECT_EQ(keychain.questions, 1);
        // An item exists afterwards only if it was already there or the user allowed a new one.
        EXPECT_EQ(keychain.items.contains(keyItem), c.keyThere || c.answers);
    }
}

TEST(PasskeyAgent, AllowListLivesInTheApplicationsSupportFolder)
{
    MemoryKeychain keychain;
    const auto files = std::make_shared<NoFiles>();
    const std::optional<PasskeyAllowList> list =
        PasskeyAgent::allowList(QStringLiteral("/home/u/.local/share"), keychain, files);
    ASSERT_TRUE(list.has_value());
    // The file sits in a folder named after the bundle identifier under the given support path.
    EXPECT_EQ(list->file(),
              QStringLiteral("/home/u/.local/share/com.quelmerid.harbrix.tarvock/passkey-apps.json"));
    EXPECT_EQ(list->key(), keychain.items.value(keyItem).data);
    EXPECT_EQ(list->files(), files);
}

TEST(PasskeyAgent, AllowListKeepsItsFileOnDisk)
{
    QTemporaryDir support;
    const QString bundle = support.filePath(QStringLiteral("Mail.app"));
    ASSERT_TRUE(QDir().mkpath(bundle));
    MemoryKeychain keychain;
    // Both lists read the same keychain item, so they share a key, and the second can read what
    // the first wrote.
    std::optional<PasskeyAllowList> maker =
        PasskeyAgent::allowList(support.path(), keychain, std::make_shared<DiskFiles>(false));
    ASSERT_TRUE(maker.has_value());

    const PasskeyAllowList::Row row{QStringLiteral("com.quelmerid.harbrix.tarvock.app.mail"),
                                    QStringLiteral("ab12"), bundle,
                                    QStringLiteral("https://mail.example.com/"), {}, {}};
    maker->put(row);
    EXPECT_TRUE(QFileInfo::exists(maker->file()));

    // The agent, a second value over the same keychain item, sees the row.
    const std::optional<PasskeyAllowList> agent =
        PasskeyAgent::allowList(support.path(), keychain, std::make_shared<DiskFiles>(false));
    ASSERT_TRUE(agent.has_value());
    // The lookup passes the second field in upper case although the row stored it in lower case.
    // allows accepts an origin on a different subdomain of the stored one.
    const std::optional<PasskeyAllowList::Row> found = agent->row(row.bundleId, QStringLiteral("AB12"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->bundle, bundle);
    EXPECT_TRUE(found->allows(QStringLiteral("https://login.example.com")));
}

TEST(PasskeyAgent, KeyGoesThroughTheSecretService)
{
    // Skips unless a Secret Service answers on the session bus.
    SKIP_WHEN_MISSING(secretServiceAnswers() ? QString() : TestPrograms::noSecretService());

    // A fresh UUID in the service name gives this run its own item, which is checked absent first
    // and deleted at the end.
    const QString service = QStringLiteral("Tarvock keychain test ")
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    SecretServiceKeychain live;
    RenamedKeychain keychain(live, service);
    const QString account = PasskeyAgent::bundleIdentifier();

    EXPECT_FALSE(live.find(service, account).has_value());
    const std::optional<QByteArray> made = PasskeyAgent::allowListKey(keychain);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(live.find(service, account), made);
    EXPECT_EQ(PasskeyAgent::allowListKey(keychain), made);
    // A direct add over the existing item fails and leaves the stored key unchanged.
    EXPECT_FALSE(live.add(service, account, service, QByteArray(32, 'x')));
    EXPECT_EQ(live.find(service, account), made);

    deleteItem(service, account);
    EXPECT_FALSE(live.find(service, account).has_value());
}

// The application reads the key off its GUI thread.
TEST(PasskeyAgent, KeyGoesThroughTheSecretServiceFromAWorkerThread)
{
    SKIP_WHEN_MISSING(secretServiceAnswers() ? QString() : TestPrograms::noSecretService());

    const QString service = QStringLiteral("Tarvock keychain test ")
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString account = PasskeyAgent::bundleIdentifier();
    // The key is made on a pool thread with its own SecretServiceKeychain; the main thread then
    // reads it back with a separate instance.
    QFuture<std::optional<QByteArray>> made = QtConcurrent::run([service] {
        SecretServiceKeychain live;
        RenamedKeychain keychain(live, service);
        return PasskeyAgent::allowListKey(keychain);
    });
    // qWaitFor keeps processing this thread's events while waiting up to 20 seconds for the
    // worker.
    ASSERT_TRUE(QTest::qWaitFor([&made] { return made.isFinished(); }, 20000));
    ASSERT_TRUE(made.result().has_value());
    SecretServiceKeychain live;
    EXPECT_EQ(live.find(service, account), made.result());
    // Removes this run's item so the user's keychain keeps no test entries.
    deleteItem(service, account);
}
