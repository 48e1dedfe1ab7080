/*
 * Exercises TrashMove against real folders: each fixture test gets a temporary user data home from
 * TemporaryUserFolders and a scratch work directory, makes items there, moves them and then checks
 * both the Trash's files folder and the matching .trashinfo record in its info folder. Thrown
 * errors are turned into values by two helpers, one for Failure<TrashMove::Failure> and one for
 * Platform::SystemError, so each expectation compares optionals. Tests that need a second file
 * system or a lockable folder skip themselves when the machine cannot provide one. The naming test
 * drives freeName through a predicate and never touches the disk.
 */
#include "HarbrixKit/utilities/TrashMove.h"

#include "HarbrixKit/tests/LockedFolder.h"
#include "HarbrixKit/tests/OtherVolume.h"
#include "HarbrixKit/tests/TemporaryUserFolders.h"
#include "HarbrixKit/utilities/Failure.h"
#include "Platform/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>
#include <optional>

using namespace HarbrixKit;
using Kind = TrashMove::Failure::Kind;

namespace {

void writeFile(const QString &path, const QByteArray &data = "data")
{
    // Parent folders are made first so callers can name deep paths such as "one/report.pdf"; a
    // failing ASSERT_TRUE here only returns from this helper, and the calling test keeps running.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Returns the Failure payload the action threw, or nullopt when it returned normally; any other
// exception type passes through and fails the test.
std::optional<TrashMove::Failure> failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HarbrixKit::Failure<TrashMove::Failure> &thrown) {
        return thrown.error();
    }
    return std::nullopt;
}

// The same pattern for Platform::SystemError, giving back its errno-style code so tests can
// compare it with ENOENT, EACCES and the like.
std::optional<int> systemErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Platform::SystemError &error) {
        return error.code();
    }
    return std::nullopt;
}

class TrashMoveTest : public ::testing::Test
{
protected:
    // The home Trash's two folders under the temporary data home; nothing here creates them, so
    // they may not exist until a move needs them.
    QString files() const { return user.dataHome() + QStringLiteral("/Trash/files"); }
    QString info() const { return user.dataHome() + QStringLiteral("/Trash/info"); }
    QString item(const QString &name) const { return work.path() + u'/' + name; }

    TemporaryUserFolders user;
    QTemporaryDir work;
};

} // namespace

TEST(TrashMoveNames, FreeNameCountsUpBeforeTheExtension)
{
    struct Case
    {
        const char *name;
        QStringList taken;
        const char *expected;
    };
    // Numbering goes before the last extension only: "a.tar.gz" becomes "a.tar 2.gz", and a name
    // that starts with its only dot, like ".profile", counts as having no extension.
    const Case cases[] = {
        {"report.pdf", {}, "report.pdf"},
        {"report.pdf", {"report.pdf"}, "report 2.pdf"},
        {"report.pdf", {"report.pdf", "report 2.pdf"}, "report 3.pdf"},
        {"Notes", {"Notes"}, "Notes 2"},
        {"a.tar.gz", {"a.tar.gz"}, "a.tar 2.gz"},
        {".profile", {".profile"}, ".profile 2"},
        {"x.txt", {"x.txt", "x 2.txt", "x 3.txt"}, "x 4.txt"},
    };
    for (const Case &c : cases) {
        const QSet<QString> taken(c.taken.begin(), c.taken.end());
        // The predicate sees full candidate paths under "/t"; mid(3) strips "/t/" so the set can
        // hold bare names. With "report.pdf" taken, "/t/report.pdf" is rejected and "/t/report
        // 2.pdf" is returned.
        const QString found = TrashMove::freeName(QStringLiteral("/t"), QString::fromUtf8(c.name),
                                                  [&](const QString &path) { return taken.contains(path.mid(3)); });
        EXPECT_EQ(found, QStringLiteral("/t/") + QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(TrashMoveTest, MovesAnItemWithARecordOfWhereItCameFrom)
{
    // The space and percent sign check the record's encoding: Path= must show them as %20 and %25
    // while slashes stay literal.
    const QString original = item(QStringLiteral("my report%.pdf"));
    writeFile(original, "contents");
    // Backs off one second so a DeletionDate written without fractions of a second still compares
    // as not earlier than this.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    const QString trashed = TrashMove::move(original);

    EXPECT_EQ(trashed, files() + QStringLiteral("/my report%.pdf"));
    EXPECT_FALSE(QFile::exists(original));
    QFile moved(trashed);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "contents");

    QFile record(info() + QStringLiteral("/my report%.pdf.trashinfo"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = record.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "[Trash Info]");
    // Path= holds the absolute path in local 8-bit encoding, percent-encoded with '/' left alone.
    EXPECT_EQ(lines[1], "Path=" + QFile::encodeName(original).toPercentEncoding("/"));
    EXPECT_TRUE(lines[1].contains("my%20report%25.pdf"));
    ASSERT_TRUE(lines[2].startsWith("DeletionDate="));
    // mid(13) skips the thirteen characters of "DeletionDate=".
    const QDateTime deleted = QDateTime::fromString(QString::fromLatin1(lines[2].mid(13)), Qt::ISODate);
    EXPECT_TRUE(deleted.isValid());
    EXPECT_GE(deleted, before);
    EXPECT_LE(deleted, QDateTime::currentDateTime());
}

TEST_F(TrashMoveTest, SameNamesGetNumberedAndEachKeepsItsRecord)
{
    QStringList trashed;
    // Three same-named files from different folders each take the next free number; each file's
    // contents are its folder name, so the third can be told apart below.
    for (const char *folder : {"one", "two", "three"}) {
        const QString path = item(QString::fromUtf8(folder) + QStringLiteral("/report.pdf"));
        writeFile(path, folder);
        trashed.append(TrashMove::move(path));
    }
    // A folder is trashed too, and with no clash it keeps its name "Notes".
    QDir().mkpath(item(QStringLiteral("Notes")));
    trashed.append(TrashMove::move(item(QStringLiteral("Notes"))));
    // A record without its item still holds the name.
    writeFile(info() + QStringLiteral("/a.tar.gz.trashinfo"));
    // The stray record alone makes "a.tar.gz" taken, so this item becomes "a.tar 2.gz" although no
    // such file sits in files.
    writeFile(item(QStringLiteral("a.tar.gz")));
    trashed.append(TrashMove::move(item(QStringLiteral("a.tar.gz"))));

    const QStringList expected = {QStringLiteral("report.pdf"), QStringLiteral("report 2.pdf"),
                                  QStringLiteral("report 3.pdf"), QStringLiteral("Notes"),
                                  QStringLiteral("a.tar 2.gz")};
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(trashed[i], files() + u'/' + expected[i]);
        EXPECT_TRUE(QFile::exists(info() + u'/' + expected[i] + QStringLiteral(".trashinfo"))) << qPrintable(expected[i]);
    }
    QFile third(files() + QStringLiteral("/report 3.pdf"));
    ASSERT_TRUE(third.open(QIODevice::ReadOnly));
    EXPECT_EQ(third.readAll(), "three");
}

TEST_F(TrashMoveTest, WithoutAUsableTrashNothingIsTouched)
{
    const QString kept = item(QStringLiteral("kept.txt"));
    writeFile(kept);

    // The item's folder is gone: its volume cannot be asked.
    EXPECT_FALSE(TrashMove::canTrash(item(QStringLiteral("gone/kept.txt"))));
    EXPECT_EQ(failureOf([&] { TrashMove::move(item(QStringLiteral("gone/kept.txt"))); }),
              TrashMove::Failure::of(Kind::noTrash));

    // The Trash cannot be made: a file stands where it belongs.
    QDir().mkpath(user.dataHome());
    // A plain file at dataHome/Trash leaves no room for the Trash folder, so canTrash is false,
    // move reports noTrash and the item stays.
    writeFile(user.dataHome() + QStringLiteral("/Trash"));
    EXPECT_FALSE(TrashMove::canTrash(kept));
    EXPECT_EQ(failureOf([&] { TrashMove::move(kept); }), TrashMove::Failure::of(Kind::noTrash));
    EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(TrashMoveTest, MissingItemIsTheSystemsError)
{
    // A missing item surfaces the system's ENOENT as a SystemError, not a TrashMove::Failure, and
    // leaves no record behind.
    EXPECT_EQ(systemErrorOf([&] { TrashMove::move(item(QStringLiteral("missing"))); }), ENOENT);
    EXPECT_TRUE(QDir(info()).isEmpty());
}

TEST_F(TrashMoveTest, ItemOnAnotherVolumeGoesToThatVolumesTrash)
{
    // The user id names the per-user Trash folders on another volume: ".Trash-<uid>" at the top,
    // or "<uid>" inside a shared ".Trash".
    const QString uid = QString::number(::getuid());
    struct Row
    {
        const char *name;
        std::function<void(const QString &top)> prepare;
        QString trash; // below the top, or empty when no Trash can be used
    };
    // mkpath alone would leave the mode to the umask; chmod then sets it exactly, including the
    // sticky bit in 01777.
    const auto folder = [](const QString &path, mode_t mode) {
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
    };
    // The shared .Trash is used only when it is a real folder with the sticky bit; otherwise items
    // go to .Trash-<uid>, and when that is a file or owned by someone else no Trash is used and
    // move reports otherVolume.
    const Row rows[] = {
        {"no shared Trash", [](const QString &) {}, QStringLiteral(".Trash-") + uid},
        {"shared Trash with the sticky bit", [&](const QString &top) { folder(top + QStringLiteral("/.Trash"), 01777); },
         QStringLiteral(".Trash/") + uid},
        {"shared Trash without the sticky bit", [&](const QString &top) { folder(top + QStringLiteral("/.Trash"), 0777); },
         QStringLiteral(".Trash-") + uid},
        {"shared Trash that is a link",
         [&](const QString &top) {
             folder(top + QStringLiteral("/sticky"), 01777);
             QFile::link(top + QStringLiteral("/sticky"), top + QStringLiteral("/.Trash"));
         },
         QStringLiteral(".Trash-") + uid},
        {"own Trash taken by a file", [&](const QString &top) { writeFile(top + QStringLiteral("/.Trash-") + uid); },
         QString()},
        {"own Trash of another user",
         [&](const QString &top) {
             folder(top + QStringLiteral("/.Trash-") + uid, 0777);
             ::chown(QFile::encodeName(top + QStringLiteral("/.Trash-") + uid).constData(), ::getuid() + 1, 0);
         },
         QString()},
    };
    for (const Row &row : rows) {
        // Each row gets a fresh volume; GTEST_SKIP returns from the whole test, so if one cannot
        // be mounted the remaining rows are not run.
        ScratchVolume volume;
        if (!volume.isMounted())
            GTEST_SKIP() << "no second file system: " << qPrintable(volume.problem());
        row.prepare(volume.top());
        const QString path = volume.top() + QStringLiteral("/Work/far.txt");
        writeFile(path);

        if (row.trash.isEmpty()) {
            EXPECT_EQ(failureOf([&] { TrashMove::move(path); }), TrashMove::Failure::of(Kind::otherVolume)) << row.name;
            EXPECT_TRUE(QFile::exists(path)) << row.name;
        } else {
            const QString trash = volume.top() + u'/' + row.trash;
            EXPECT_EQ(TrashMove::move(path), trash + QStringLiteral("/files/far.txt")) << row.name;
            EXPECT_FALSE(QFile::exists(path)) << row.name;
            QFile record(trash + QStringLiteral("/info/far.txt.trashinfo"));
            ASSERT_TRUE(record.open(QIODevice::ReadOnly)) << row.name;
            // On another volume Path= is relative to the volume's top, "Work/far.txt", not
            // absolute.
            EXPECT_TRUE(record.readAll().contains("\nPath=Work/far.txt\n")) << row.name;
        }
        // Items on other volumes leave no record in the home Trash, whichever row ran.
        EXPECT_TRUE(QDir(info()).isEmpty()) << row.name;
        // Confirms the scratch volume really is another file system than the work folder.
        EXPECT_FALSE(TrashMove::sameVolume(path, work.path()));
    }
}

TEST_F(TrashMoveTest, UnrecordableTrashTakesTheItemIntoItsFilesFolder)
{
    // Asserts the home Trash is usable before its info folder is locked.
    ASSERT_TRUE(TrashMove::canTrash(item(QStringLiteral("x"))));
    // With info locked no record can be written, yet the item still goes into files under a free
    // name: the existing "notes.txt" pushes it to "notes 2.txt".
    LockedFolder locked(info());
    if (!locked.isLocked())
        GTEST_SKIP() << "folders cannot be locked here";
    const QString path = item(QStringLiteral("notes.txt"));
    writeFile(path);
    writeFile(files() + QStringLiteral("/notes.txt"), "older");

    EXPECT_EQ(TrashMove::move(path), files() + QStringLiteral("/notes 2.txt"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(TrashMoveTest, LinkedFilesFolderIsNotUsedAsTheFallback)
{
    const QString elsewhere = item(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    QDir().mkpath(info());
    // files is a link to another folder; with info locked the fallback refuses it, so the system's
    // EACCES or EPERM comes back, the item stays and the link target stays empty.
    ASSERT_TRUE(QFile::link(elsewhere, files()));
    LockedFolder locked(info());
    if (!locked.isLocked())
        GTEST_SKIP() << "folders cannot be locked here";
    const QString path = item(QStringLiteral("notes.txt"));
    writeFile(path);

    const std::optional<int> code = systemErrorOf([&] { TrashMove::move(path); });
    ASSERT_TRUE(code.has_value());
    EXPECT_TRUE(*code == EACCES || *code == EPERM) << *code;
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST_F(TrashMoveTest, PlaceMovesToExactlyTheDestination)
{
    const QString source = item(QStringLiteral("a.txt"));
    writeFile(source, "a");
    const QString destination = item(QStringLiteral("deep/er/b.txt"));

    // Missing parent folders of the destination ("deep/er") are made as needed.
    TrashMove::place(source, destination);
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_TRUE(QFile::exists(destination));

    // A taken destination is refused and kept; so is a dangling link.
    writeFile(source, "again");
    // A taken destination is refused as occupied and its earlier contents "a" survive.
    EXPECT_EQ(failureOf([&] { TrashMove::place(source, destination); }), TrashMove::Failure::of(Kind::occupied));
    QFile kept(destination);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "a");
    const QString link = item(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(item(QStringLiteral("nowhere")), link));
    // A dangling link counts as taken even though nothing it points to exists.
    EXPECT_EQ(failureOf([&] { TrashMove::place(source, link); }), TrashMove::Failure::of(Kind::occupied));
    EXPECT_TRUE(QFile::exists(source));

    // Unlike move, place wraps the missing-source ENOENT in Failure::failed rather than throwing a
    // SystemError.
    EXPECT_EQ(failureOf([&] { TrashMove::place(item(QStringLiteral("missing")), item(QStringLiteral("c"))); }),
              TrashMove::Failure::failed(ENOENT));

    // When no folder on another file system is available the cross-volume check is left out
    // silently.
    const auto other = otherVolumeFolder();
    if (other) {
        EXPECT_EQ(failureOf([&] { TrashMove::place(source, other->path() + QStringLiteral("/a.txt")); }),
                  TrashMove::Failure::of(Kind::otherVolume));
        EXPECT_TRUE(QFile::exists(source));
    }
}

TEST_F(TrashMoveTest, ExistenceCountsDanglingLinks)
{
    const QString link = item(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(item(QStringLiteral("nowhere")), link));
    // exists does not follow the link, so a dangling link counts while its missing target does
    // not; sameVolume likewise answers false for a path that does not exist.
    EXPECT_TRUE(TrashMove::exists(link));
    EXPECT_FALSE(TrashMove::exists(item(QStringLiteral("nowhere"))));
    EXPECT_TRUE(TrashMove::sameVolume(link, work.path()));
    EXPECT_FALSE(TrashMove::sameVolume(item(QStringLiteral("nowhere")), work.path()));
}
