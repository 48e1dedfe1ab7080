/*
 * Exercises DiskFiles against a real temporary folder: reads, writes that replace a file whole,
 * copies, moves, removal, listing, quarantine clearing, size counting, trashing and defaults
 * removal. Most failures are checked through the code carried by the thrown Platform::SystemError.
 * Each test gets fresh temporary user folders, a fresh work folder and two DiskFiles from the
 * fixture, and builds its tree with the helpers below before making the call under test. Tests
 * that need lockable folders, user extended attributes or a second file system skip themselves
 * when the machine lacks them.
 */
#include "SiteAppCore/files/DiskFiles.h"

#include "HarbrixKit/tests/LockedFolder.h"
#include "HarbrixKit/tests/OtherVolume.h"
#include "HarbrixKit/tests/TemporaryUserFolders.h"
#include "Platform/PropertyList.h"
#include "Platform/SystemError.h"
#include "Platform/UserDefaults.h"
#include "Platform/tests/TestPrograms.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace SiteAppCore;

namespace {

// Creates any missing parent folders, then writes data over the file, with a default body for
// callers that only need the file to exist. ASSERT_TRUE in a void helper only returns from the
// helper, so the calling test carries on after a failed open.
void writeFile(const QString &path, const QByteArray &data = "data")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Returns the marker "<unreadable>" instead of an empty array, so a missing file never compares
// equal to an expected empty body.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Runs action and gives the code of a thrown Platform::SystemError, or nullopt if action returns
// normally. Any other exception passes through to the test.
std::optional<int> systemErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Platform::SystemError &error) {
        return error.code();
    }
    return std::nullopt;
}

// Sets the named attribute on the path itself rather than on a link's target, using a fixed
// five-byte value. It returns false where the file system refuses, and callers treat that as a
// reason to skip.
bool setAttribute(const QString &path, const char *name)
{
    return ::lsetxattr(QFile::encodeName(path).constData(), name, "0081;", 5, 0) == 0;
}

// Asks only for the attribute's size, with a null buffer and zero length, so success means the
// attribute exists whatever its value. Like setAttribute, it does not follow a final symlink.
bool hasAttribute(const QString &path, const char *name)
{
    return ::lgetxattr(QFile::encodeName(path).constData(), name, nullptr, 0) >= 0;
}

// Sets both access and modification time to whole seconds, on the link itself if path is one, so
// later checks can compare toSecsSinceEpoch exactly.
void setModified(const QString &path, const QDateTime &time)
{
    const struct timespec times[2] = {{time.toSecsSinceEpoch(), 0}, {time.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Members are built in declaration order, so the temporary user folders exist before either
// DiskFiles is made.
class DiskFilesTest : public ::testing::Test
{
protected:
    // Joins relative onto the work folder with one slash and keeps any trailing slash in relative,
    // which the listing test relies on.
    QString at(const QString &relative) const { return work.path() + u'/' + relative; }

    TemporaryUserFolders user;
    QTemporaryDir work;
    // files is built with false and trashing with true. The tests show that only trashing puts
    // items into the Trash, while files.trash acts like remove, errors included.
    DiskFiles files{false};
    DiskFiles trashing{true};
};

} // namespace

// A zero-byte file reads as an empty array, which is distinct from the nullopt given for a folder
// or a missing path. exists is true for a folder even though read refuses it.
TEST_F(DiskFilesTest, ReadGivesTheWholeFileOrNothing)
{
    writeFile(at(QStringLiteral("full")), "abc");
    writeFile(at(QStringLiteral("empty")), "");
    QDir().mkpath(at(QStringLiteral("folder")));

    EXPECT_EQ(files.read(at(QStringLiteral("full"))), QByteArray("abc"));
    EXPECT_EQ(files.read(at(QStringLiteral("empty"))), QByteArray());
    EXPECT_FALSE(files.read(at(QStringLiteral("folder"))).has_value());
    EXPECT_FALSE(files.read(at(QStringLiteral("missing"))).has_value());
    EXPECT_TRUE(files.exists(at(QStringLiteral("folder"))));
    EXPECT_FALSE(files.exists(at(QStringLiteral("missing"))));
}

// The write must create three missing folders. The second write must replace the body whole, and
// the listing, hidden names included, proves that no temporary file was left beside Info.plist.
TEST_F(DiskFilesTest, WriteMakesTheFolderChainAndReplacesWhole)
{
    const QString path = at(QStringLiteral("a/b/c/Info.plist"));
    const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("a.b")}};
    files.write(Platform::PropertyList::toBinary(info), path);
    EXPECT_EQ(files.readPropertyList(path), info);

    files.write("second", path);
    EXPECT_EQ(contents(path), "second");
    EXPECT_EQ(QDir(at(QStringLiteral("a/b/c"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Info.plist")});
}

TEST_F(DiskFilesTest, FailedWriteKeepsTheOldFileAndLeavesNoScraps)
{
    const QString folder = at(QStringLiteral("locked"));
    writeFile(folder + QStringLiteral("/options.json"), "old");

    // A folder where the file should be, and a file where a folder should be.
    QDir().mkpath(at(QStringLiteral("taken")));
    // Writing onto an existing folder must fail with EISDIR and leave the folder empty, so no
    // temporary file is left inside it.
    EXPECT_EQ(systemErrorOf([&] { files.write("new", at(QStringLiteral("taken"))); }), EISDIR);
    EXPECT_TRUE(QDir(at(QStringLiteral("taken"))).isEmpty());
    // Here the component options.json is a regular file, so the path cannot be created and the
    // write fails with ENOTDIR.
    EXPECT_EQ(systemErrorOf([&] { files.write("new", folder + QStringLiteral("/options.json/x")); }), ENOTDIR);

    LockedFolder locked(folder);
    // Where locking has no effect the permission half cannot be shown, so the test stops here.
    if (!locked.isLocked())
        GTEST_SKIP() << "folders cannot be locked here";
    const std::optional<int> code = systemErrorOf([&] { files.write("new", folder + QStringLiteral("/options.json")); });
    ASSERT_TRUE(code.has_value());
    // Both permission codes are accepted, because the test does not fix which one the platform
    // reports.
    EXPECT_TRUE(*code == EACCES || *code == EPERM);
    EXPECT_EQ(contents(folder + QStringLiteral("/options.json")), "old");
    // A count of one proves that the failed write left no temporary sibling next to the kept file.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(DiskFilesTest, CopyKeepsTheTreeAsItIs)
{
    const QString app = at(QStringLiteral("Shell.app"));
    // Builds a small bundle with an executable file, a hidden file with an old time stamp, a
    // relative symlink and possibly a quarantine attribute, then copies it below folders that do
    // not exist yet.
    writeFile(app + QStringLiteral("/Contents/MacOS/Shell"), "binary");
    QFile::setPermissions(app + QStringLiteral("/Contents/MacOS/Shell"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    writeFile(app + QStringLiteral("/Contents/.hidden"), "h");
    // The link target is relative, so in the copy it must resolve to the copy's own Shell.
    // symLinkTarget reports the absolute resolved path, which is why the check compares against
    // copy's path.
    ASSERT_TRUE(QFile::link(QStringLiteral("MacOS/Shell"), app + QStringLiteral("/Contents/Current")));
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    setModified(app + QStringLiteral("/Contents/.hidden"), old);
    // marked is false where extended attributes are unsupported, and the attribute check below is
    // then skipped instead of failing.
    const bool marked = setAttribute(app + QStringLiteral("/Contents/MacOS/Shell"), DiskFiles::quarantineAttribute);

    const QString copy = at(QStringLiteral("staging/deeper/Copy.app"));
    files.copy(app, copy);

    EXPECT_EQ(contents(copy + QStringLiteral("/Contents/MacOS/Shell")), "binary");
    EXPECT_EQ(QFileInfo(copy + QStringLiteral("/Contents/MacOS/Shell")).permissions(),
              QFileInfo(app + QStringLiteral("/Contents/MacOS/Shell")).permissions());
    EXPECT_EQ(QFileInfo(copy + QStringLiteral("/Contents/Current")).symLinkTarget(),
              copy + QStringLiteral("/Contents/MacOS/Shell"));
    // Compared in whole seconds because setModified wrote whole seconds.
    EXPECT_EQ(QFileInfo(copy + QStringLiteral("/Contents/.hidden")).lastModified().toSecsSinceEpoch(),
              old.toSecsSinceEpoch());
    if (marked) {
        EXPECT_TRUE(hasAttribute(copy + QStringLiteral("/Contents/MacOS/Shell"), DiskFiles::quarantineAttribute));
    }
}

TEST_F(DiskFilesTest, CopyNeverOverwritesAndLeavesNothingHalfDone)
{
    writeFile(at(QStringLiteral("source/file")), "new");
    writeFile(at(QStringLiteral("taken")), "old");
    // The destination already exists as a file, so copy must throw EEXIST and leave the old body
    // untouched.
    EXPECT_EQ(systemErrorOf([&] { files.copy(at(QStringLiteral("source")), at(QStringLiteral("taken"))); }), EEXIST);
    EXPECT_EQ(contents(at(QStringLiteral("taken"))), "old");

    // A missing source must fail with ENOENT without creating anything at the destination.
    EXPECT_EQ(systemErrorOf([&] { files.copy(at(QStringLiteral("missing")), at(QStringLiteral("to"))); }), ENOENT);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("to"))));

    // A pipe cannot be copied: the part already copied goes away again.
    writeFile(at(QStringLiteral("source/a-first")), "a");
    // The FIFO makes the whole copy fail with ENOTSUP. The partly built copy folder must then be
    // gone, while its parent out, made for it, may stay.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at(QStringLiteral("source/pipe"))).constData(), 0600), 0);
    EXPECT_EQ(systemErrorOf([&] { files.copy(at(QStringLiteral("source")), at(QStringLiteral("out/copy"))); }),
              ENOTSUP);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("out/copy"))));
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("out"))));
}

TEST_F(DiskFilesTest, MoveReplacesWhatIsThereAndStampsTheTime)
{
    struct Case
    {
        const char *name;
        bool sourceIsFolder;
        bool destinationIsFolder;
    };
    // Four mixes of file and folder for source and destination. Each case works in its own base
    // folder named after it, so the cases cannot disturb each other.
    const Case cases[] = {
        {"file over file", false, false},
        {"folder over a full folder", true, true},
        {"file over folder", false, true},
        {"folder over file", true, false},
    };
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-10);
    for (const Case &c : cases) {
        const QString base = at(QString::fromUtf8(c.name));
        const QString from = base + QStringLiteral("/staging/Item");
        const QString to = base + QStringLiteral("/Applications/Item");
        // For a folder source the marker is a file inside it; for a file source the marker is the
        // source itself.
        const QString marker = c.sourceIsFolder ? from + QStringLiteral("/new") : from;
        writeFile(marker, "new");
        // The source is dated ten days back, so the check below can tell that move stamped a fresh
        // modification time rather than carrying the old one over.
        setModified(c.sourceIsFolder ? from : marker, old);
        writeFile(c.destinationIsFolder ? to + QStringLiteral("/old") : to, "old");

        // Two seconds of slack allow for coarse file-system time stamps.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
        files.move(from, to);

        EXPECT_FALSE(QFileInfo::exists(from)) << c.name;
        EXPECT_EQ(contents(c.sourceIsFolder ? to + QStringLiteral("/new") : to), "new") << c.name;
        // A folder destination's old content must be gone, not merged into the moved folder.
        EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral("/old"))) << c.name;
        EXPECT_GE(QFileInfo(to).lastModified().toUTC(), before) << c.name;
        // Only Item may remain in Applications, so no backup or temporary name is left behind.
        EXPECT_EQ(QDir(base + QStringLiteral("/Applications")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Item")})
            << c.name;
    }
}

TEST_F(DiskFilesTest, MoveToAFreePlaceMakesItsFolders)
{
    writeFile(at(QStringLiteral("a")), "a");
    // The folders x/y do not exist yet, and move must create them.
    files.move(at(QStringLiteral("a")), at(QStringLiteral("x/y/b")));
    EXPECT_EQ(contents(at(QStringLiteral("x/y/b"))), "a");
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("a"))));

    // A dangling link in the way is replaced too.
    ASSERT_TRUE(QFile::link(at(QStringLiteral("nowhere")), at(QStringLiteral("link"))));
    files.move(at(QStringLiteral("x/y/b")), at(QStringLiteral("link")));
    EXPECT_EQ(contents(at(QStringLiteral("link"))), "a");
    // The link itself is replaced by the file, so the move does not write through the dangling
    // link to nowhere.
    EXPECT_FALSE(QFileInfo(at(QStringLiteral("link"))).isSymLink());
}

TEST_F(DiskFilesTest, MoveRefusesAMissingSourceAndItself)
{
    EXPECT_EQ(systemErrorOf([&] { files.move(at(QStringLiteral("missing")), at(QStringLiteral("b"))); }), ENOENT);
    writeFile(at(QStringLiteral("folder/app")), "keep");
    ASSERT_TRUE(QFile::link(at(QStringLiteral("folder")), at(QStringLiteral("alias"))));
    // Three spellings of one file: the plain path, one with a .. step, and one through a symlinked
    // folder. Each must be recognised as the source and refused with EINVAL, and the file must be
    // kept.
    for (const QString &same : {at(QStringLiteral("folder/app")), at(QStringLiteral("folder/../folder/app")),
                                at(QStringLiteral("alias/app"))}) {
        EXPECT_EQ(systemErrorOf([&] { files.move(at(QStringLiteral("folder/app")), same); }), EINVAL)
            << qPrintable(same);
        EXPECT_EQ(contents(at(QStringLiteral("folder/app"))), "keep");
    }
}

TEST_F(DiskFilesTest, MoveAcrossFileSystems)
{
    const auto other = otherVolumeFolder();
    // Without a folder on another file system there is nothing to cross, so the test skips.
    if (!other)
        GTEST_SKIP() << "no second file system here";
    writeFile(other->path() + QStringLiteral("/App/Contents/file"), "far");
    // Across file systems a plain rename fails, yet the source must still vanish after the move.
    files.move(other->path() + QStringLiteral("/App"), at(QStringLiteral("Apps/App")));
    EXPECT_EQ(contents(at(QStringLiteral("Apps/App/Contents/file"))), "far");
    EXPECT_FALSE(QFileInfo::exists(other->path() + QStringLiteral("/App")));

    // In the second round the destination exists, and its old file must not survive next to the
    // new one.
    writeFile(other->path() + QStringLiteral("/App/Contents/other"), "newer");
    files.move(other->path() + QStringLiteral("/App"), at(QStringLiteral("Apps/App")));
    EXPECT_EQ(contents(at(QStringLiteral("Apps/App/Contents/other"))), "newer");
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("Apps/App/Contents/file"))));
    EXPECT_EQ(QDir(at(QStringLiteral("Apps"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("App")});
}

TEST_F(DiskFilesTest, RemoveTakesTreesAndLinksButNeverWhatALinkPointsTo)
{
    // Removing a missing path must return without throwing.
    files.remove(at(QStringLiteral("missing")));

    writeFile(at(QStringLiteral("kept/file")), "kept");
    writeFile(at(QStringLiteral("tree/a/b/.c")));
    // This link inside the tree points at kept, so removing the tree must delete the link but not
    // kept/file.
    ASSERT_TRUE(QFile::link(at(QStringLiteral("kept")), at(QStringLiteral("tree/a/link"))));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("nowhere")), at(QStringLiteral("dangling"))));

    files.remove(at(QStringLiteral("tree")));
    files.remove(at(QStringLiteral("dangling")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("tree"))));
    // isSymLink is checked because exists follows links and is false for a dangling one even when
    // the link is still there.
    EXPECT_FALSE(QFileInfo(at(QStringLiteral("dangling"))).isSymLink());
    EXPECT_EQ(contents(at(QStringLiteral("kept/file"))), "kept");

    LockedFolder locked(at(QStringLiteral("kept")));
    if (!locked.isLocked())
        GTEST_SKIP() << "folders cannot be locked here";
    // With kept locked, removing a file inside it must throw a permission code and keep the file.
    const std::optional<int> code = systemErrorOf([&] { files.remove(at(QStringLiteral("kept/file"))); });
    ASSERT_TRUE(code.has_value());
    EXPECT_TRUE(*code == EACCES || *code == EPERM);
    // Without the Trash, trashing is removing, errors included.
    EXPECT_EQ(systemErrorOf([&] { files.trash(at(QStringLiteral("kept/file"))); }), code);
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("kept/file"))));
}

TEST_F(DiskFilesTest, ListGivesDirectEntriesWithHiddenOnes)
{
    writeFile(at(QStringLiteral("Apps/One.app/Contents/Info.plist")));
    writeFile(at(QStringLiteral("Apps/.tarvock-staging-1")));
    writeFile(at(QStringLiteral("Apps/notes.txt")));

    // The request ends in a slash, yet the expected paths have a single slash. Only direct entries
    // are listed, hidden ones included, and nothing inside One.app appears.
    QStringList listed = files.list(at(QStringLiteral("Apps/")));
    // Sorted because the order of entries is not promised.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{at(QStringLiteral("Apps/.tarvock-staging-1")), at(QStringLiteral("Apps/One.app")),
                                   at(QStringLiteral("Apps/notes.txt"))}));
    // A missing folder and a regular file both list as empty instead of throwing.
    EXPECT_TRUE(files.list(at(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(files.list(at(QStringLiteral("Apps/notes.txt"))).isEmpty());
}

TEST_F(DiskFilesTest, ClearQuarantineReachesEverythingInsideButNotThroughLinks)
{
    const char *name = DiskFiles::quarantineAttribute;
    const QString app = at(QStringLiteral("App.app"));
    writeFile(app + QStringLiteral("/Contents/MacOS/App"));
    writeFile(at(QStringLiteral("outside")));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("outside")), app + QStringLiteral("/Contents/link")));
    // The attribute goes on the bundle, on a folder and a file inside it, and on a file outside
    // that a link inside points to.
    const QStringList marked = {app, app + QStringLiteral("/Contents"), app + QStringLiteral("/Contents/MacOS/App"),
                                at(QStringLiteral("outside"))};
    for (const QString &path : marked) {
        // One refusal means the file system takes no user attributes at all, so the whole test is
        // skipped.
        if (!setAttribute(path, name))
            GTEST_SKIP() << "no user extended attributes here";
    }
    // user.other must survive, which shows that clearing removes only the quarantine name.
    ASSERT_TRUE(setAttribute(app, "user.other"));

    files.clearQuarantine(app);

    // The first three paths are the ones inside the bundle; the outside target, reached only
    // through the link, must stay marked.
    for (const QString &path : marked.first(3))
        EXPECT_FALSE(hasAttribute(path, name)) << qPrintable(path);
    EXPECT_TRUE(hasAttribute(at(QStringLiteral("outside")), name));
    EXPECT_TRUE(hasAttribute(app, "user.other"));
    // A missing path is accepted without an exception.
    files.clearQuarantine(at(QStringLiteral("missing")));
}

TEST_F(DiskFilesTest, AllocatedSizeCountsEveryBlockBelow)
{
    // A missing path counts as zero bytes.
    EXPECT_EQ(files.allocatedSize(at(QStringLiteral("missing"))), 0);

    const QString data = at(QStringLiteral("WebKit/com.example"));
    writeFile(data + QStringLiteral("/big"), QByteArray(200000, 'x'));
    writeFile(data + QStringLiteral("/.hidden/cache"), QByteArray(5000, 'y'));
    writeFile(at(QStringLiteral("outside")), QByteArray(300000, 'z'));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("outside")), data + QStringLiteral("/link")));
    ::sync();

    // du with -s and -B1 gives the allocated bytes of the folder in bytes, not blocks. It runs
    // after the sync above, so the written data has its blocks.
    QProcess du;
    du.start(TestPrograms::find(QStringLiteral("du")), {QStringLiteral("-s"), QStringLiteral("-B1"), data});
    ASSERT_TRUE(du.waitForFinished());
    // du prints the size, a tab and the path, so the first field is the byte count.
    const qint64 expected = du.readAllStandardOutput().split('\t').first().toLongLong();

    const qint64 size = files.allocatedSize(data);
    // Must match du, which does not follow the link. The bounds show this: big plus cache is at
    // least 205000, while counting outside's 300000 as well would give at least 505000, over the
    // 500000 limit.
    EXPECT_EQ(size, expected);
    EXPECT_GE(size, 205000);
    EXPECT_LT(size, 500000);
    // A single file is measured too, not only a folder.
    EXPECT_GE(files.allocatedSize(data + QStringLiteral("/big")), 200000);
}

TEST_F(DiskFilesTest, TrashingSendsToTheTrashAndAMissingItemFails)
{
    writeFile(at(QStringLiteral("App.app/Contents/Info.plist")));
    // The checks below expect the item under Trash/files and a matching .trashinfo record under
    // Trash/info in the user data home.
    trashing.trash(at(QStringLiteral("App.app")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("App.app"))));
    EXPECT_TRUE(QFileInfo::exists(user.dataHome() + QStringLiteral("/Trash/files/App.app/Contents/Info.plist")));
    EXPECT_TRUE(QFileInfo::exists(user.dataHome() + QStringLiteral("/Trash/info/App.app.trashinfo")));

    // Trashing a path that is already gone throws ENOENT from trashing, while files.trash on the
    // same path returns quietly, as remove does.
    EXPECT_EQ(systemErrorOf([&] { trashing.trash(at(QStringLiteral("App.app"))); }), ENOENT);
    files.trash(at(QStringLiteral("App.app")));

    // Another volume has a Trash of its own, unless it cannot be made there.
    const ScratchVolume other;
    // On a mounted scratch volume the item goes to a .Trash- folder named with the user id at the
    // volume's top.
    if (other.isMounted()) {
        const QString own = other.top() + QStringLiteral("/.Trash-") + QString::number(::getuid());
        writeFile(other.top() + QStringLiteral("/far"));
        trashing.trash(other.top() + QStringLiteral("/far"));
        EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("/files/far")));

        QDir(own).removeRecursively();
        // With a plain file where that trash folder should be, the volume trash cannot be made, so
        // trash must fail with EXDEV and leave the item where it is.
        writeFile(own);
        writeFile(other.top() + QStringLiteral("/far"));
        EXPECT_EQ(systemErrorOf([&] { trashing.trash(other.top() + QStringLiteral("/far")); }), EXDEV);
        EXPECT_TRUE(QFileInfo::exists(other.top() + QStringLiteral("/far")));
    }
}

TEST_F(DiskFilesTest, RemoveDefaultsForgetsTheDomainThenTheFile)
{
    const QString domain = QStringLiteral("com.quelmerid.harbrix.tarvock.app.mail");
    const QString defaultsFile = Platform::UserDefaults::path(domain);
    // UserDefaults::path maps the domain to an .ini file under the config home. removeDefaults
    // must delete both that file and the plist it is given.
    EXPECT_EQ(defaultsFile, user.configHome() + u'/' + domain + QStringLiteral(".ini"));
    {
        // The scope ends here so that QSettings writes the file before the removal.
        QSettings settings(defaultsFile, QSettings::IniFormat);
        settings.setValue(QStringLiteral("zoom"), 1.25);
    }
    const QString plist = at(QStringLiteral("Preferences/") + domain + QStringLiteral(".plist"));
    writeFile(plist);

    files.removeDefaults(domain, plist);
    EXPECT_FALSE(QFileInfo::exists(defaultsFile));
    // A fresh QSettings on the same path confirms that no value survives.
    EXPECT_FALSE(QSettings(defaultsFile, QSettings::IniFormat).contains(QStringLiteral("zoom")));
    EXPECT_FALSE(QFileInfo::exists(plist));

    // A missing file still clears the domain.
    {
        QSettings settings(defaultsFile, QSettings::IniFormat);
        settings.setValue(QStringLiteral("zoom"), 2);
    }
    // The plist is already gone at this point, and the domain file must still be removed.
    files.removeDefaults(domain, plist);
    EXPECT_FALSE(QFileInfo::exists(defaultsFile));
}

TEST_F(DiskFilesTest, RemoveDefaultsRefusesADomainThatIsNoFileName)
{
    // This file is where ../escaped would lead, and it must survive.
    writeFile(user.configHome() + QStringLiteral("/../escaped.ini"), "keep");
    writeFile(at(QStringLiteral("file.plist")));
    // Each domain points outside the config folder or names no file. removeDefaults must throw
    // EINVAL, and UserDefaults::path must give an empty string for it.
    for (const QString &domain : {QStringLiteral("../escaped"), QString(), QStringLiteral(".."), QStringLiteral("a/b")}) {
        EXPECT_EQ(systemErrorOf([&] { files.removeDefaults(domain, at(QStringLiteral("file.plist"))); }), EINVAL);
        EXPECT_TRUE(Platform::UserDefaults::path(domain).isEmpty());
    }
    EXPECT_EQ(contents(user.configHome() + QStringLiteral("/../escaped.ini")), "keep");
    // The plist is kept too, so the refusal comes before anything is removed.
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("file.plist"))));
}
