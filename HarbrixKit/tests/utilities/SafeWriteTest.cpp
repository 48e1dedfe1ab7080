/*
 * Checks choosing free output names and writing files through a scratch location.
 * OutputNaming::beside and OutputNaming::named build candidate paths and ask a predicate from the
 * caller whether each is taken, counting " 2", " 3" and on. SafeWrite::named and SafeWrite::beside
 * use the file system as that predicate and create missing folders. They hand the writer a scratch
 * path and then move the result to the chosen name. Failures surface as Failure<SafeWriteError> or
 * as the writer's own exception, and the scratch folder is gone afterwards.
 */
#include "HarbrixKit/utilities/SafeWrite.h"

#include "HarbrixKit/tests/OtherVolume.h"
#include "HarbrixKit/utilities/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace HarbrixKit;

namespace {

// Throws instead of returning, so a test cannot carry on with a file it failed to make.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the test's file");
    file.write(data);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A fixed marker for unreadable files keeps a missing file from comparing equal to empty
    // contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString &folder)
{
    // Hidden and system entries are listed too, so any leftover scratch file shows up. Sorting by
    // code unit puts "Export 2.pdf" before "Export.pdf" because a space sorts before a dot.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// True only when the save fails with cantSave; a save that succeeds gives false, and other
// exceptions pass on to the test.
bool savesNothing(const std::function<void()> &save)
{
    try {
        save();
    } catch (const Failure<SafeWriteError> &failure) {
        return failure.error() == SafeWriteError::cantSave;
    }
    return false;
}

} // namespace

TEST(OutputNaming, NamesAFreeFileThatIsNeverTheInput)
{
    struct Case
    {
        const char *what;
        const char *input;
        std::optional<QString> suffix;
        std::optional<QString> folder;
        QStringList present;
        const char *expected;
    };
    // Only the last extension is replaced, so a.tar.gz gives a.tar.png, and an optional suffix
    // follows a space. A candidate equal to the input counts as taken, compared after resolving
    // "." and ".." and ignoring case. That is why "/in/sub/../Photo 2.png" is chosen even though
    // its text differs from the input. The returned path keeps the folder as given.
    const Case cases[] = {
        {"suffix", "/in/Photo.PNG", QStringLiteral("small"), {}, {}, "/in/Photo small.png"},
        {"suffix taken", "/in/Photo.PNG", QStringLiteral("small"), {}, {"/in/Photo small.png"}, "/in/Photo small 2.png"},
        {"input skipped", "/in/Photo.png", {}, {}, {}, "/in/Photo 2.png"},
        {"input skipped in other case", "/in/Photo.PNG", {}, {}, {}, "/in/Photo 2.png"},
        {"input skipped through dots", "/in/./Photo.png", {}, QStringLiteral("/in/sub/.."), {}, "/in/sub/../Photo 2.png"},
        {"other folder", "/in/Photo.png", {}, QStringLiteral("/out"), {}, "/out/Photo.png"},
        {"counts on", "/in/a.tar.gz", {}, QStringLiteral("/out"), {"/out/a.tar.png", "/out/a.tar 2.png"}, "/out/a.tar 3.png"},
    };
    for (const Case &c : cases) {
        const QSet<QString> present(c.present.begin(), c.present.end());
        const QString named = OutputNaming::beside(QString::fromUtf8(c.input), QStringLiteral("png"), c.suffix,
                                                   c.folder, [&](const QString &path) { return present.contains(path); });
        EXPECT_EQ(named, QString::fromUtf8(c.expected)) << c.what;
    }

    QSet<QString> present;
    // Each name found is added to the taken set, so three calls give the plain name, then " 2",
    // then " 3".
    for (const char *expected : {"/out/Export.png", "/out/Export 2.png", "/out/Export 3.png"}) {
        const QString named = OutputNaming::named(QStringLiteral("Export"), QStringLiteral("png"), QStringLiteral("/out"),
                                                  [&](const QString &path) { return present.contains(path); });
        EXPECT_EQ(named, QString::fromUtf8(expected));
        present.insert(named);
    }
    // An empty extension leaves the name without a dot.
    EXPECT_EQ(OutputNaming::named(QStringLiteral("Export"), QString(), QStringLiteral("/out"),
                                  [](const QString &) { return false; }),
              QStringLiteral("/out/Export"));
}

TEST(SafeWrite, SavesUnderTheNextFreeNameInANewFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/made/here");
    QStringList scratchFiles;
    // The writer records each scratch path it is given and writes a small file there.
    const SafeWrite::Writer writer = [&](const QString &path) {
        scratchFiles.append(path);
        writeFile(path, "page");
    };

    // The folder doesn't exist yet, so named creates both of its levels.
    EXPECT_EQ(SafeWrite::named(QStringLiteral("Export"), QStringLiteral("pdf"), folder, writer),
              folder + QStringLiteral("/Export.pdf"));
    EXPECT_EQ(SafeWrite::named(QStringLiteral("Export"), QStringLiteral("pdf"), folder, writer),
              folder + QStringLiteral("/Export 2.pdf"));
    // A dangling link holds its name too.
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/nowhere"), folder + QStringLiteral("/Export 3.pdf")));
    // The dangling symlink at "Export 3.pdf" still takes that name, so the third save goes to
    // "Export 4.pdf".
    EXPECT_EQ(SafeWrite::named(QStringLiteral("Export"), QStringLiteral("pdf"), folder, writer),
              folder + QStringLiteral("/Export 4.pdf"));

    EXPECT_EQ(contents(folder + QStringLiteral("/Export 2.pdf")), "page");
    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("Export 2.pdf"), QStringLiteral("Export 3.pdf"),
                                            QStringLiteral("Export 4.pdf"), QStringLiteral("Export.pdf")}));
    ASSERT_EQ(scratchFiles.size(), 3);
    for (const QString &scratch : scratchFiles) {
        // Every scratch file is named out with the requested extension, and its folder is gone
        // once the save returns.
        EXPECT_TRUE(scratch.endsWith(QStringLiteral("/out.pdf")));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(scratch).path()));
    }
}

TEST(SafeWrite, BesideTheInputWithTheFinalExtension)
{
    QTemporaryDir dir;
    const QString input = dir.path() + QStringLiteral("/Scan.pdf");
    writeFile(input, "original");
    QString seen;
    // Saving beside the input with no suffix would reuse the input's own name, so "Scan 2.pdf" is
    // chosen and the original keeps its bytes.
    const QString saved = SafeWrite::beside(input, QStringLiteral("pdf"), {}, {}, [&](const QString &path) {
        seen = path;
        writeFile(path, "smaller");
    });
    EXPECT_EQ(saved, dir.path() + QStringLiteral("/Scan 2.pdf"));
    EXPECT_TRUE(seen.endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(contents(input), "original");
    EXPECT_EQ(contents(saved), "smaller");
}

TEST(SafeWrite, FailedWritesLeaveNothingBehind)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/out");
    QString scratch;

    // A writer that creates no file makes the save fail with cantSave, and its scratch folder is
    // still removed.
    EXPECT_TRUE(savesNothing([&] {
        SafeWrite::named(QStringLiteral("Empty"), QStringLiteral("png"), folder,
                         [&](const QString &path) { scratch = QFileInfo(path).path(); });
    }));
    EXPECT_FALSE(scratch.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scratch));

    try {
        // An exception from the writer passes through unchanged. The half-written scratch file
        // goes with its folder, and no destination folder is left behind.
        SafeWrite::named(QStringLiteral("Broken"), QStringLiteral("png"), folder, [&](const QString &path) {
            scratch = QFileInfo(path).path();
            writeFile(path, "half");
            throw std::logic_error("encoder failed");
        });
        ADD_FAILURE() << "the writer's error did not pass on";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "encoder failed");
    }
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_FALSE(QFileInfo::exists(folder));

    // A file where the destination folder should be.
    writeFile(folder, "in the way");
    // A plain file stands where the parent of the destination should be, so the folder can't be
    // created and the save fails with cantSave.
    EXPECT_TRUE(savesNothing([&] {
        SafeWrite::named(QStringLiteral("Out"), QStringLiteral("png"), folder + QStringLiteral("/sub"),
                         [&](const QString &path) {
                             scratch = QFileInfo(path).path();
                             writeFile(path, "data");
                         });
    }));
    EXPECT_FALSE(QFileInfo::exists(scratch));
}

TEST(SafeWrite, SavesOntoAnotherFileSystem)
{
    // The test is skipped when no folder on a second file system is available. Otherwise the move
    // across volumes must leave only the final file there.
    const auto other = otherVolumeFolder();
    if (!other)
        GTEST_SKIP() << "no second file system here";
    const QString saved = SafeWrite::named(QStringLiteral("Far"), QStringLiteral("txt"), other->path(),
                                           [](const QString &path) { writeFile(path, "far"); });
    EXPECT_EQ(saved, other->path() + QStringLiteral("/Far.txt"));
    EXPECT_EQ(contents(saved), "far");
    EXPECT_EQ(entries(other->path()), QStringList{QStringLiteral("Far.txt")});
}
