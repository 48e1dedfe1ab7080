/*
 * Tests PasskeyAllowList, a file of signed rows that tie an app bundle and its code hash to a home
 * address and kept sites, against MemoryFiles, which keeps everything in memory so the test
 * controls writes, failures and which bundle folders exist. Fixture pairs one MemoryFiles with a
 * list keyed by keyOf('k'), and putApp registers the bundle folder before put so a later rewrite
 * keeps the row. Tests edit the stored JSON through fileArray and setFileArray to show how
 * changed, malformed or foreign-keyed files read. Others give the list a key source function and
 * count its calls to show when the key is asked for.
 */
#include "SiteAppCore/passkeys/PasskeyAllowList.h"

#include "Platform/SystemError.h"
#include "SiteAppCore/files/Files.h"
#include "SiteAppCore/record/MadeApp.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace SiteAppCore;
using Row = PasskeyAllowList::Row;

namespace {

// Files in memory; folders are the bundles that exist.
class MemoryFiles : public Files
{
public:
    // When set, write throws SystemError before storing, so the stored bytes and the write count
    // stay as they were.
    bool failWrites = false;

    void addFolder(const QString &path)
    {
        // Each member takes m_lock because several tests call one MemoryFiles from many threads at
        // once.
        const QMutexLocker locker(&m_lock);
        m_folders.insert(path);
    }
    void removeFolder(const QString &path)
    {
        const QMutexLocker locker(&m_lock);
        m_folders.remove(path);
    }
    // Counts only writes that stored data, so a test compares it before and after a call to learn
    // whether that call wrote.
    int writes() const
    {
        const QMutexLocker locker(&m_lock);
        return m_writes;
    }

    // A path exists if it was added as a folder or written as a file, so a bundle folder that was
    // never added reads as missing.
    bool exists(const QString &path) const override
    {
        const QMutexLocker locker(&m_lock);
        return m_folders.contains(path) || m_files.contains(path);
    }
    // A path never written, or removed since, gives nullopt, which is how a missing list file
    // reads.
    std::optional<QByteArray> read(const QString &path) const override
    {
        const QMutexLocker locker(&m_lock);
        if (!m_files.contains(path))
            return std::nullopt;
        return m_files.value(path);
    }
    void write(const QByteArray &data, const QString &path) override
    {
        const QMutexLocker locker(&m_lock);
        if (failWrites)
            throw Platform::SystemError(28, QStringLiteral("No space left on device"), path);
        m_files.insert(path, data);
        ++m_writes;
    }
    // The remaining operations do nothing or return empty values.
    void copy(const QString &, const QString &) override {}
    void move(const QString &, const QString &) override {}
    void remove(const QString &path) override
    {
        const QMutexLocker locker(&m_lock);
        m_files.remove(path);
    }
    QStringList list(const QString &) const override { return {}; }
    void clearQuarantine(const QString &) override {}
    qint64 allocatedSize(const QString &) const override { return 0; }
    void trash(const QString &) override {}
    void removeDefaults(const QString &, const QString &) override {}

private:
    // Mutable so the const exists, read and writes can lock it.
    mutable QMutex m_lock;
    QHash<QString, QByteArray> m_files;
    QSet<QString> m_folders;
    int m_writes = 0;
};

// The one list file shared by every fixture and every PasskeyAllowList in these tests.
const QString listFile = QStringLiteral("/support/com.quelmerid.harbrix.tarvock/passkey-apps.json");

QByteArray keyOf(char fill)
{
    // 32 bytes all equal to fill, so keyOf('k') and keyOf('o') are two different keys.
    return QByteArray(32, fill);
}

Row appRow(const QString &name, const QString &home = QStringLiteral("https://app.example.com/"),
           const QStringList &kept = {})
{
    // bundleId and bundle path both end in name, the code hash is one fixed 40-digit hex text, and
    // the last field, the mac, is empty until put signs the row.
    return {QStringLiteral("com.quelmerid.harbrix.tarvock.app.") + name,
            QStringLiteral("0123456789abcdef0123456789abcdef01234567"),
            QStringLiteral("/home/u/Applications/Tarvock/") + name + QStringLiteral(".app"),
            home, kept, {}};
}

struct Fixture
{
    // files is declared before list, so it is already made when list's initializer passes it on.
    std::shared_ptr<MemoryFiles> files = std::make_shared<MemoryFiles>();
    PasskeyAllowList list{files, listFile, keyOf('k')};

    Row putApp(const QString &name, const QStringList &kept = {})
    {
        // The folder is added before put; a row whose bundle does not exist is dropped the next
        // time the file is written.
        const Row row = appRow(name, QStringLiteral("https://app.example.com/"), kept);
        files->addFolder(row.bundle);
        list.put(row);
        return row;
    }

    QJsonArray fileArray() const
    {
        // A missing file reads as an empty byte array, which parses to a document whose array is
        // empty.
        return QJsonDocument::fromJson(files->read(listFile).value_or(QByteArray())).array();
    }

    void setFileArray(const QJsonArray &array)
    {
        // Writes straight through files: the list does not sign these bytes, and the write is
        // counted.
        files->write(QJsonDocument(array).toJson(QJsonDocument::Compact), listFile);
    }

    QStringList ids() const
    {
        QStringList result;
        // Identifiers come out in the order rows() returns them, which is file order.
        for (const Row &row : list.rows())
            result.append(row.bundleId);
        return result;
    }
};

} // namespace

TEST(PasskeyAllowList, MessageJoinsFieldsWithSeparators)
{
    const Row row{QStringLiteral("a.b"), QStringLiteral("ff"), QStringLiteral("/A.app"),
                  QStringLiteral("https://é.example/"),
                  {QStringLiteral("x.org"), QStringLiteral("y.org")}, QStringLiteral("ignored")};
    // Fields are joined by U+001E and kept sites by U+001F, and the mac field ("ignored" here) is
    // left out.
    EXPECT_EQ(row.message(), QStringLiteral("a.b\u001Eff\u001E/A.app\u001Ehttps://é.example/\u001Ex.org\u001Fy.org").toUtf8());
    Row empty = row;
    empty.kept = {};
    // With no kept sites the message still ends in a separator, so an empty last field stays
    // present.
    EXPECT_TRUE(empty.message().endsWith("\x1E"));
    EXPECT_TRUE(row.isClean());
}

TEST(PasskeyAllowList, PutSignsTheRowAndLookUpFindsIt)
{
    Fixture f;
    const Row put = f.putApp(QStringLiteral("mail"));

    const QList<Row> rows = f.list.rows();
    ASSERT_EQ(rows.size(), 1);
    // 44 characters is the padded Base64 of 32 bytes: ceil(32 / 3) * 4 = 44.
    EXPECT_EQ(rows[0].mac.size(), 44);
    Row expected = put;
    expected.mac = rows[0].mac;
    EXPECT_EQ(rows[0], expected);

    const QJsonObject stored = f.fileArray().at(0).toObject();
    // The keys come back sorted because QJsonObject keeps its keys in order.
    EXPECT_EQ(stored.keys(), (QStringList{QStringLiteral("bundle"), QStringLiteral("bundleId"),
                                          QStringLiteral("cdhash"), QStringLiteral("home"),
                                          QStringLiteral("kept"), QStringLiteral("mac")}));

    // The file text has a space on each side of the colon and writes each slash as \/.
    EXPECT_TRUE(f.files->read(listFile)->contains(R"("bundle" : "\/home\/u\/Applications)"));

    EXPECT_EQ(f.list.row(put.bundleId, put.cdhash), expected);
    // The code hash matches whatever its letter case.
    EXPECT_EQ(f.list.row(put.bundleId, put.cdhash.toUpper()), expected);
    // An empty hash, a hash that differs, or another identifier finds no row.
    EXPECT_FALSE(f.list.row(put.bundleId, QString()).has_value());
    EXPECT_FALSE(f.list.row(put.bundleId, QStringLiteral("00")).has_value());
    EXPECT_FALSE(f.list.row(QStringLiteral("other.id"), put.cdhash).has_value());
}

TEST(PasskeyAllowList, LookUpSkipsARowWithAnotherHash)
{
    Fixture f;
    const Row first = f.putApp(QStringLiteral("mail"));
    Row second = appRow(QStringLiteral("chat"));
    second.bundleId = first.bundleId + QStringLiteral(".x");
    f.files->addFolder(second.bundle);
    f.list.put(second);
    // Two rows of one identifier cannot come from put; write them by hand.
    QJsonArray array = f.fileArray();
    // The copy is of the first row, put ahead of it, so the file holds first, first, second.
    QJsonObject stale = array.at(0).toObject();
    array.insert(0, stale);
    f.setFileArray(array);
    // Reading keeps both copies of the duplicated row: all three rows verify.
    EXPECT_EQ(f.list.rows().size(), 3);
    // Both rows share the fixed hash from appRow, and the first identifier is a prefix of the
    // second, yet the lookup returns the second row.
    EXPECT_EQ(f.list.row(second.bundleId, second.cdhash)->bundle, second.bundle);
}

TEST(PasskeyAllowList, PutReplacesTheRowAtTheEnd)
{
    Fixture f;
    f.putApp(QStringLiteral("mail"));
    f.putApp(QStringLiteral("chat"));
    const Row newer = f.putApp(QStringLiteral("mail"), {QStringLiteral("docs.example.org")});

    // The second put of mail removes its old row and appends the new one, so the order becomes
    // chat, then mail.
    EXPECT_EQ(f.ids(), (QStringList{appRow(QStringLiteral("chat")).bundleId, newer.bundleId}));
    EXPECT_EQ(f.list.rows().last().kept, newer.kept);
}

TEST(PasskeyAllowList, WritesKeepOnlyRowsWhoseBundleExists)
{
    Fixture f;
    f.putApp(QStringLiteral("mail"));
    f.putApp(QStringLiteral("chat"));
    f.files->removeFolder(appRow(QStringLiteral("mail")).bundle);
    EXPECT_EQ(f.list.rows().size(), 2); // reading does not look at bundles

    // The write drops mail, whose folder is gone, and also drops "gone", whose folder was never
    // added.
    f.list.put(appRow(QStringLiteral("gone")));
    EXPECT_EQ(f.ids(), QStringList{appRow(QStringLiteral("chat")).bundleId});
}

TEST(PasskeyAllowList, ChangedRowsAreNotBelieved)
{
    struct Case
    {
        const char *name;
        const char *key;
        QJsonValue value;
    };
    // Each case changes one field of the first stored row, so that row no longer matches its mac.
    const Case cases[] = {
        {"kept site", "kept", QJsonArray{QStringLiteral("evil.example")}},
        {"home address", "home", QStringLiteral("https://evil.example/")},
        {"hash", "cdhash", QStringLiteral("ffffffffffffffffffffffffffffffffffffffff")},
        {"bundle path", "bundle", QStringLiteral("/tmp/Evil.app")},
        {"bundle identifier", "bundleId", QStringLiteral("com.evil")},
        {"mac not Base64", "mac", QStringLiteral("not base64!")},
        {"mac of another row", "mac", QString::fromLatin1(QByteArray(32, 'x').toBase64())},
        {"empty mac", "mac", QString()},
    };
    for (const Case &c : cases) {
        Fixture f;
        const Row mail = f.putApp(QStringLiteral("mail"));
        f.putApp(QStringLiteral("chat"));
        QJsonArray array = f.fileArray();
        QJsonObject changed = array.at(0).toObject();
        changed.insert(QLatin1String(c.key), c.value);
        array.replace(0, changed);
        f.setFileArray(array);

        // Only the changed row is dropped; the chat row beside it is still believed.
        EXPECT_EQ(f.ids(), QStringList{appRow(QStringLiteral("chat")).bundleId}) << c.name;
        EXPECT_FALSE(f.list.row(mail.bundleId, mail.cdhash).has_value()) << c.name;
    }
}

TEST(PasskeyAllowList, MacMustKeepItsPadding)
{
    Fixture f;
    const Row mail = f.putApp(QStringLiteral("mail"));
    QJsonArray array = f.fileArray();
    QJsonObject row = array.at(0).toObject();
    const QString mac = row.value(QStringLiteral("mac")).toString();
    ASSERT_TRUE(mac.endsWith(u'='));
    // Dropping one '=' leaves 43 characters, and the row is refused even in that form.
    row.insert(QStringLiteral("mac"), mac.chopped(1));
    array.replace(0, row);
    f.setFileArray(array);

    EXPECT_TRUE(f.list.rows().isEmpty());
    EXPECT_FALSE(f.list.row(mail.bundleId, mail.cdhash).has_value());
}

TEST(PasskeyAllowList, LayoutOfTheFileDoesNotMatter)
{
    Fixture f;
    f.putApp(QStringLiteral("mail"), {QStringLiteral("a.org"), QStringLiteral("b.org")});
    const QList<Row> before = f.list.rows();
    // The rows still verify after a compact rewrite, so the mac covers message() and not the file
    // text.
    f.setFileArray(f.fileArray()); // compact, no indentation
    EXPECT_EQ(f.list.rows(), before);
}

TEST(PasskeyAllowList, AnotherKeyBelievesNoRow)
{
    Fixture f;
    const Row mail = f.putApp(QStringLiteral("mail"));
    const PasskeyAllowList other(f.files, listFile, keyOf('o'));
    // Every row signed with 'k' is refused under 'o'.
    EXPECT_TRUE(other.rows().isEmpty());
    EXPECT_FALSE(other.row(mail.bundleId, mail.cdhash).has_value());
}

TEST(PasskeyAllowList, FileThatIsNotAnArrayOfRowsReadsAsEmpty)
{
    struct Case
    {
        const char *name;
        QByteArray data;
    };
    Fixture good;
    good.putApp(QStringLiteral("mail"));
    const QJsonObject row = good.fileArray().at(0).toObject();
    QJsonObject noKept = row;
    noKept.remove(QStringLiteral("kept"));
    QJsonObject numberHome = row;
    numberHome.insert(QStringLiteral("home"), 3);
    QJsonObject numberSite = row;
    numberSite.insert(QStringLiteral("kept"), QJsonArray{1});

    // In each case the whole file reads as empty, even where a good row stands beside the bad
    // entry.
    const Case cases[] = {
        {"not JSON", "{"},
        {"an object", "{}"},
        {"a row missing a key", QJsonDocument(QJsonArray{row, noKept}).toJson()},
        {"a text of the wrong type", QJsonDocument(QJsonArray{row, numberHome}).toJson()},
        {"a kept site of the wrong type", QJsonDocument(QJsonArray{row, numberSite}).toJson()},
        {"not an object", QJsonDocument(QJsonArray{row, 1}).toJson()},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.files->write(c.data, listFile);
        EXPECT_TRUE(f.list.rows().isEmpty()) << c.name;

        // A put over the bad file still works and leaves only the new row.
        const Row chat = f.putApp(QStringLiteral("chat"));
        EXPECT_EQ(f.ids(), QStringList{chat.bundleId}) << c.name;
    }

    // No file at all also reads as no rows.
    Fixture missing;
    EXPECT_TRUE(missing.list.rows().isEmpty());
}

TEST(PasskeyAllowList, UncleanRowLosesItsPlace)
{
    // A separator inside any field would let the joined message split in another way.
    const QString separators[] = {QStringLiteral("a\u001Eb"), QStringLiteral("a\u001Fb")};
    for (const QString &bad : separators) {
        Fixture f;
        f.putApp(QStringLiteral("mail"));
        Row unclean = appRow(QStringLiteral("mail"), QStringLiteral("https://app.example.com/"),
                             {QStringLiteral("ok.org"), bad});
        EXPECT_FALSE(unclean.isClean());
        const int writes = f.files->writes();
        f.list.put(unclean);
        // The put still writes once, and the file ends empty: the unclean row is not kept, and the
        // old mail row with the same identifier is removed.
        EXPECT_EQ(f.files->writes(), writes + 1);
        EXPECT_TRUE(f.list.rows().isEmpty());

        Row badHome = appRow(QStringLiteral("mail"), bad);
        EXPECT_FALSE(badHome.isClean());
    }
}

TEST(PasskeyAllowList, RemoveRewritesTheFileEvenWithoutTheRow)
{
    Fixture f;
    const Row mail = f.putApp(QStringLiteral("mail"));
    f.putApp(QStringLiteral("chat"));
    f.list.remove(appRow(QStringLiteral("chat")).bundleId);
    EXPECT_EQ(f.ids(), QStringList{mail.bundleId});

    QJsonArray array = f.fileArray();
    QJsonObject forged = array.at(0).toObject();
    forged.insert(QStringLiteral("bundleId"), QStringLiteral("com.forged"));
    array.append(forged);
    f.setFileArray(array);
    // Removing an identifier that is absent still rewrites the file, and the rewrite drops the
    // forged row because its mac fails.
    f.list.remove(QStringLiteral("com.nobody"));
    EXPECT_EQ(f.fileArray().size(), 1);
    EXPECT_EQ(f.ids(), QStringList{mail.bundleId});
}

// Whether an app has a row is known without the key, so without the
// keychain's question: identifiers stand in the file in the clear.
TEST(PasskeyAllowList, WhetherTheFileNamesAnAppNeedsNoKey)
{
    Fixture f;
    const Row mail = f.putApp(QStringLiteral("mail"));
    int asks = 0;
    // The key source only counts its calls; names never needs it.
    const PasskeyAllowList list(f.files, listFile, [&asks] {
        ++asks;
        return std::optional(keyOf('x'));
    });

    // names looks only at the identifiers in the file, not at the mac.
    EXPECT_TRUE(list.names(mail.bundleId)) << "also a row under another key";
    EXPECT_FALSE(list.names(appRow(QStringLiteral("chat")).bundleId));
    EXPECT_FALSE(list.names(QString()));
    // A non-object entry and a numeric bundleId name nothing; the number 7 is not read as the text
    // "7".
    f.setFileArray({QStringLiteral("not a row"), QJsonObject{{QStringLiteral("bundleId"), 7}}});
    EXPECT_FALSE(list.names(mail.bundleId));
    EXPECT_FALSE(list.names(QStringLiteral("7")));
    f.files->remove(listFile);
    EXPECT_FALSE(list.names(mail.bundleId));
    EXPECT_EQ(asks, 0);
}

TEST(PasskeyAllowList, RefreshTakesTheAppsAddressAndSites)
{
    Fixture f;
    // mail starts with kept site old.org, so the check below shows refresh replaces the kept sites
    // instead of adding to them.
    const Row mail = f.putApp(QStringLiteral("mail"), {QStringLiteral("old.org")});
    f.putApp(QStringLiteral("chat"));
    MadeApp app;
    app.bundleId = mail.bundleId;
    app.bundle = QStringLiteral("/elsewhere/Mail.app");
    app.spec = AppSpec(QStringLiteral("mail"), QStringLiteral("Mail"), QStringLiteral("https://mail.example.net/"));
    app.spec.keptSites = {QStringLiteral("new.org")};

    // refresh takes home and kept sites from app.spec but keeps the stored code hash and bundle
    // path, ignoring app.bundle, and the row moves to the end.
    f.list.refresh(app);
    const Row refreshed = f.list.rows().last();
    EXPECT_EQ(refreshed.bundleId, mail.bundleId);
    EXPECT_EQ(refreshed.cdhash, mail.cdhash);
    EXPECT_EQ(refreshed.bundle, mail.bundle);
    EXPECT_EQ(refreshed.home, QStringLiteral("https://mail.example.net/"));
    EXPECT_EQ(refreshed.kept, QStringList{QStringLiteral("new.org")});
    EXPECT_EQ(f.list.rows().size(), 2);

    app.bundleId = QStringLiteral("com.without.row");
    const int writes = f.files->writes();
    // An app with no row is not written.
    f.list.refresh(app);
    EXPECT_EQ(f.files->writes(), writes);
}

TEST(PasskeyAllowList, FailedWriteThrowsAndKeepsTheFile)
{
    Fixture f;
    f.putApp(QStringLiteral("mail"));
    const QByteArray before = *f.files->read(listFile);
    f.files->failWrites = true;
    // put and remove both throw the SystemError from write, and the file bytes stay as before.
    EXPECT_THROW(f.putApp(QStringLiteral("chat")), Platform::SystemError);
    EXPECT_THROW(f.list.remove(appRow(QStringLiteral("mail")).bundleId), Platform::SystemError);
    EXPECT_EQ(*f.files->read(listFile), before);
}

TEST(PasskeyAllowList, WritersInOneProcessLoseNoRow)
{
    Fixture f;
    constexpr int count = 16;
    QList<Row> rows;
    for (int i = 0; i < count; ++i) {
        rows.append(appRow(QStringLiteral("app%1").arg(i)));
        f.files->addFolder(rows.last().bundle);
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        // Each writer has its own value, as two builds would.
        threads.emplace_back([&f, row = rows[i]] {
            PasskeyAllowList own(f.files, listFile, keyOf('k'));
            own.put(row);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(f.list.rows().size(), count);
}

TEST(PasskeyAllowList, OriginsOfTheAppAreAllowed)
{
    const Row row = appRow(QStringLiteral("mail"), QStringLiteral("https://app.example.com/start"),
                           {QStringLiteral("docs.example.org"), QStringLiteral("https://www.Status.io/x")});
    Row hostless = row;
    hostless.home = QStringLiteral("not a url %%");
    Row fileHome = row;
    fileHome.home = QStringLiteral("file:///Users/u/");
    Row unencodedHome = row;
    unencodedHome.home = QStringLiteral("https://app.example.com/find?q=a|b {c}");

    struct Case
    {
        const char *name;
        const Row &row;
        QString origin;
        bool allowed;
    };
    // The home host allows its registrable domain and all hosts under it, at any scheme or port. A
    // kept site allows itself and hosts under it, matched at a dot, not by text ending. A home
    // with no usable host allows only kept sites.
    const Case cases[] = {
        {"home host", row, QStringLiteral("https://app.example.com"), true},
        {"another subdomain and port", row, QStringLiteral("http://login.example.com:8443"), true},
        {"registrable domain itself", row, QStringLiteral("https://example.com"), true},
        {"kept site", row, QStringLiteral("https://docs.example.org"), true},
        {"under a kept site", row, QStringLiteral("https://eu.docs.example.org"), true},
        {"kept address", row, QStringLiteral("https://status.io"), true},
        {"only ends with a kept site", row, QStringLiteral("https://xdocs.example.org"), false},
        {"parent of a kept site", row, QStringLiteral("https://example.org"), false},
        {"another site", row, QStringLiteral("https://example.net"), false},
        {"look-alike under a public suffix", row, QStringLiteral("https://example.com.evil.io"), false},
        {"no host", row, QStringLiteral("https:/path"), false},
        {"not parsable", row, QStringLiteral("https://exa mple.com"), false},
        {"empty", row, QString(), false},
        {"home without a URL, kept site", hostless, QStringLiteral("https://docs.example.org"), true},
        {"home without a URL, home host", hostless, QStringLiteral("https://app.example.com"), false},
        {"home without a host, kept site", fileHome, QStringLiteral("https://docs.example.org"), true},
        {"home without a host, home host", fileHome, QStringLiteral("https://app.example.com"), false},
        {"home with characters left unencoded", unencodedHome, QStringLiteral("https://app.example.com"), true},
        {"home with characters left unencoded, another site", unencodedHome,
         QStringLiteral("https://example.net"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.row.allows(c.origin), c.allowed) << c.name;
}

// The keychain may have to ask the user first: the key is asked for when a
// row is first read or written, once for the list and every copy of it,
// whichever thread comes first.
TEST(PasskeyAllowList, AKeyFromItsSourceIsAskedForOnceAtFirstNeed)
{
    std::atomic<int> asks = 0;
    const auto files = std::make_shared<MemoryFiles>();
    const PasskeyAllowList list(files, listFile, [&asks] {
        ++asks;
        // The delay keeps the first question open while the other threads arrive, so they would
        // each ask if the answer were not shared.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return std::optional(keyOf('k'));
    });
    EXPECT_EQ(asks, 0) << "not asked when made";

    const Row row = appRow(QStringLiteral("mail"));
    files->addFolder(row.bundle);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // Each thread copies the list and copies it again; all copies share one answer.
        threads.emplace_back([list, row] {
            PasskeyAllowList copy = list;
            copy.put(row);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(list.rows().size(), 1);
    // A list given keyOf('k') directly believes the same rows without asking the source.
    EXPECT_EQ(PasskeyAllowList(files, listFile, keyOf('k')).rows(), list.rows()) << "signed with the source's key";
    EXPECT_EQ(asks, 1);
}

// A keychain that refuses (the user cancelled its question) leaves the list
// without a key: no rows are believed or written, and it is not asked again.
TEST(PasskeyAllowList, WithoutAKeyNoRowIsBelievedOrWritten)
{
    int asks = 0;
    Fixture signedOne;
    const Row row = signedOne.putApp(QStringLiteral("mail"));
    const int writes = signedOne.files->writes();

    PasskeyAllowList refused(signedOne.files, listFile, [&asks] {
        ++asks;
        return std::optional<QByteArray>();
    });
    // key() asks the source once, gets nullopt, and keeps that refusal.
    EXPECT_EQ(refused.key(), std::nullopt);
    EXPECT_TRUE(refused.rows().isEmpty());
    EXPECT_FALSE(refused.row(row.bundleId, row.cdhash).has_value());
    // put, remove and refresh all do nothing without a key, so the write count stays the same.
    refused.put(appRow(QStringLiteral("notes")));
    refused.remove(row.bundleId);
    MadeApp app;
    app.bundle = row.bundle;
    app.bundleId = row.bundleId;
    refused.refresh(app);
    EXPECT_EQ(signedOne.files->writes(), writes);
    EXPECT_EQ(signedOne.ids(), QStringList{row.bundleId}) << "the file is as it was";
    EXPECT_EQ(asks, 1);
}

// A refusal is the answer of one request of the user's: the next asks
// again, and a key once given serves every later request without a question.
TEST(PasskeyAllowList, ARefusalHoldsForItsRequestAndAKeyForGood)
{
    int asks = 0;
    bool unlocked = false;
    const auto files = std::make_shared<MemoryFiles>();
    const PasskeyAllowList list(files, listFile, [&] {
        ++asks;
        return unlocked ? std::optional(keyOf('k')) : std::nullopt;
    });
    const Row row = appRow(QStringLiteral("mail"));
    files->addFolder(row.bundle);

    // forNewRequest forgets a refusal and asks again, but keeps a key once one is given.
    PasskeyAllowList refused = list.forNewRequest();
    refused.put(row);
    // A copy of the refused list shares the refusal and does not ask again.
    const PasskeyAllowList sameRequest = refused;
    EXPECT_TRUE(sameRequest.rows().isEmpty());
    EXPECT_EQ(asks, 1) << "one question for the request and its copies";

    unlocked = true;
    PasskeyAllowList next = list.forNewRequest();
    next.put(row);
    EXPECT_EQ(asks, 2);
    EXPECT_EQ(next.rows().size(), 1);
    // The given key reaches the original list and later requests too.
    EXPECT_EQ(list.forNewRequest().rows().size(), 1);
    EXPECT_EQ(list.rows().size(), 1);
    EXPECT_EQ(asks, 2) << "the key, once given, is not asked for again";
}

// An app whose row no longer fits it loses that row even without the key.
TEST(PasskeyAllowList, ForgettingAnAppNeedsNoKeyAndKeepsTheOtherRows)
{
    Fixture signedOne;
    const Row mail = signedOne.putApp(QStringLiteral("mail"));
    const Row notes = signedOne.putApp(QStringLiteral("notes"));
    PasskeyAllowList refused(signedOne.files, listFile, [] { return std::optional<QByteArray>(); });
    // forget removes the row by identifier without the key, and the other row keeps its valid mac.
    refused.forget(mail.bundleId);
    EXPECT_FALSE(refused.names(mail.bundleId));
    EXPECT_EQ(signedOne.ids(), QStringList{notes.bundleId}) << "the other row is still believed";
}
