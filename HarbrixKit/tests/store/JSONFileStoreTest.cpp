/*
 * Tests JSONFileStore, which keeps one value with toJson and fromJson in a file, along with its
 * JSONValue helpers. The helpers here read the files and the Platform log directly, so each test
 * checks bytes on disk and the error lines logged for its own subsystem. The cases cover a missing
 * file, a save that creates folders and replaces the file, and save failures that throw. They also
 * cover undecodable files renamed aside with one log line, and non-finite numbers that refuse to
 * encode.
 */
#include "HarbrixKit/store/JSONFileStore.h"

#include "Platform/Log.h"
#include "Platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace HarbrixKit;

namespace {

// A sample stored value: text plus a timestamp, written as an object and read back through
// JSONValue's checked accessors, so a wrong field makes the whole file unreadable.
struct Note
{
    QString text;
    QDateTime when;

    [[nodiscard]] QJsonValue toJson() const
    {
        // Keys are listed when before text here, but the saved file has text first, so
        // serialization orders keys itself.
        return QJsonObject{{QStringLiteral("when"), JSONValue::date(when)}, {QStringLiteral("text"), text}};
    }

    [[nodiscard]] static Note fromJson(const QJsonValue &json)
    {
        const QJsonObject object = JSONValue::object(json, QStringLiteral("the note"));
        return {JSONValue::string(object, QStringLiteral("text")), JSONValue::date(object, QStringLiteral("when"))};
    }

    bool operator==(const Note &) const = default;
};

// Returns an empty array when the file can't be opened, so a missing file and an empty one read
// the same.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // An ASSERT in a void helper ends only this helper, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a dot-named file left next to the store still counts.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Collects the lines logged for one subsystem and checks that each came from the store category at
// error level. Each test uses its own subsystem, so logs don't mix.
QStringList messages(const QString &subsystem)
{
    QStringList lines;
    for (const Platform::Log::Entry &entry : Platform::Log::entries(subsystem)) {
        EXPECT_EQ(entry.category, QStringLiteral("store"));
        EXPECT_EQ(entry.level, Platform::Log::Level::Error);
        lines.append(entry.message);
    }
    return lines;
}

// The quotes check escaping, and the 250 ms check that only whole seconds are kept.
const Note note{QStringLiteral("hello \"there\""), QDateTime(QDate(2024, 5, 1), QTime(9, 30, 15, 250), Qt::UTC)};

} // namespace

TEST(JSONFileStore, MissingFileIsAbsentAndQuiet)
{
    QTemporaryDir dir;
    // remove with no file present must neither fail nor leave anything behind.
    const JSONFileStore<Note> store(dir.filePath(QStringLiteral("note.json")), QStringLiteral("test.store.missing"));
    EXPECT_EQ(store.load(), std::nullopt);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
    EXPECT_TRUE(messages(QStringLiteral("test.store.missing")).isEmpty());
    store.remove();
}

TEST(JSONFileStore, SavesCompactSortedJSONIntoANewFolderChainAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/c/note.json"));
    const JSONFileStore<Note> store(path, QStringLiteral("test.store.save"));
    store.save(note);
    // The missing folders a/b/c are created, and the date is written as UTC with Z and no
    // milliseconds.
    EXPECT_EQ(readAll(path), QByteArray(R"({"text":"hello \"there\"","when":"2024-05-01T09:30:15Z"})"));

    const std::optional<Note> loaded = store.load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->text, note.text);
    EXPECT_EQ(loaded->when, QDateTime(QDate(2024, 5, 1), QTime(9, 30, 15), Qt::UTC)) << "kept to the second";

    // A date with a two-hour offset loads back as the same moment.
    const QDateTime offset = QDateTime(QDate(2024, 5, 1), QTime(11, 30, 15), QTimeZone(7200));
    store.save({QStringLiteral("x"), offset});
    EXPECT_EQ(store.load()->when, offset);

    store.remove();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(store.load(), std::nullopt);
}

TEST(JSONFileStore, SaveReplacesTheFileInsteadOfOverwritingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.json"));
    const JSONFileStore<Note> store(path, QStringLiteral("test.store.atomic"));
    store.save(note);
    const QByteArray before = readAll(path);

    // A reader holding the old file keeps seeing it whole: the new bytes go
    // to another file that is renamed over the old name.
    QFile reader(path);
    // The reader opens the file before the save and afterwards still reads the old bytes in full.
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    store.save({QStringLiteral("replaced"), note.when});
    EXPECT_EQ(reader.readAll(), before);
    EXPECT_EQ(store.load()->text, QStringLiteral("replaced"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("note.json")}) << "no temporary file left";
}

TEST(JSONFileStore, SaveFailuresAreThrownAndLeaveTheOldFile)
{
    QTemporaryDir dir;
    // A plain file named blocker stands where a folder is needed, so the save can't create its
    // folder and throws SystemError.
    writeAll(dir.filePath(QStringLiteral("blocker")), "not a folder");
    const JSONFileStore<Note> blocked(dir.filePath(QStringLiteral("blocker/note.json")), QStringLiteral("test.store.fail"));
    EXPECT_THROW(blocked.save(note), Platform::SystemError);

    const QString folderInTheWay = dir.filePath(QStringLiteral("taken.json"));
    ASSERT_TRUE(QDir().mkpath(folderInTheWay));
    // Here the target path itself is a folder, so the save throws, the folder survives and nothing
    // is left beside it.
    const JSONFileStore<Note> taken(folderInTheWay, QStringLiteral("test.store.fail"));
    EXPECT_THROW(taken.save(note), Platform::SystemError);
    EXPECT_TRUE(QFileInfo(folderInTheWay).isDir());
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("blocker")});
}

TEST(JSONFileStore, UndecodableFilesAreSetAsideUnderANewName)
{
    struct Case { const char *name; QString fileName; QByteArray content; QString stem; };
    // stem is the name up to its last dot, or the whole name without one. It becomes the prefix of
    // the new name, so my.settings.json becomes my.settings.unreadable-YYYYMMDD-HHMMSS.json.
    const QList<Case> cases = {
        {"invalid JSON", "settings.json", "{\"text\": ", "settings"},
        {"wrong shape", "settings.json", R"({"text": 5, "when": "2024-05-01T09:30:15Z"})", "settings"},
        {"not an object", "settings.json", "[1, 2]", "settings"},
        {"bad date", "settings.json", R"({"text": "a", "when": "yesterday"})", "settings"},
        {"empty file", "settings.json", "", "settings"},
        {"no extension", "settings", "nope", "settings"},
        {"two dots", "my.settings.json", "nope", "my.settings"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString subsystem = QStringLiteral("test.store.unreadable.") + QString::fromLatin1(c.name);
        const JSONFileStore<Note> store(dir.filePath(c.fileName), subsystem);
        writeAll(store.path(), c.content);

        EXPECT_EQ(store.load(), std::nullopt) << c.name;
        const QStringList files = filesIn(dir.path());
        ASSERT_EQ(files.size(), 1) << c.name;
        // The new name always ends in .json, even when the old name had no extension.
        const QRegularExpression moved(QStringLiteral("^%1\\.unreadable-\\d{8}-\\d{6}\\.json$")
                                           .arg(QRegularExpression::escape(c.stem)));
        EXPECT_TRUE(moved.match(files.first()).hasMatch()) << c.name << ": " << files.first().toStdString();
        EXPECT_EQ(readAll(dir.filePath(files.first())), c.content) << c.name;

        const QStringList lines = messages(subsystem);
        ASSERT_EQ(lines.size(), 1) << c.name;
        // The line names the old and new file, then the reason after a colon.
        EXPECT_TRUE(lines.first().startsWith(c.fileName + QStringLiteral(" unreadable, moved to ") + files.first() + QStringLiteral(": ")))
            << lines.first().toStdString();

        // After the move no file remains, so the next load misses quietly, as with a missing file.
        EXPECT_EQ(store.load(), std::nullopt) << c.name << ": the following load";
        EXPECT_EQ(messages(subsystem).size(), 1) << c.name << ": nothing more to log";
    }
}

TEST(JSONFileStore, ASecondFailureWithinTheSameSecondIsLoggedAndNotMoved)
{
    QTemporaryDir dir;
    const QString subsystem = QStringLiteral("test.store.twice");
    const JSONFileStore<Note> store(dir.filePath(QStringLiteral("note.json")), subsystem);
    // The destination of this second and the next one are both taken, so the
    // move fails whenever the clock ticks during the test.
    const QDateTime now = QDateTime::currentDateTime();
    for (int later = 0; later < 2; ++later) {
        writeAll(dir.filePath(QStringLiteral("note.unreadable-%1.json")
                                  .arg(now.addSecs(later).toString(QStringLiteral("yyyyMMdd-HHmmss")))),
                 "earlier");
    }
    // The move target is taken, so load leaves this file in place and logs the form that names a
    // reason in parentheses instead of a destination.
    writeAll(store.path(), "garbage");

    EXPECT_EQ(store.load(), std::nullopt);
    EXPECT_EQ(readAll(store.path()), QByteArray("garbage")) << "the file stays where it was";
    const QStringList lines = messages(subsystem);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("note.json unreadable (")));
    EXPECT_TRUE(lines.first().contains(QStringLiteral(") and not moved: "))) << lines.first().toStdString();

    EXPECT_EQ(store.load(), std::nullopt);
    // Nothing is remembered between loads: the bad file is still there, so each load fails and
    // logs again.
    EXPECT_EQ(messages(subsystem).size(), 2) << "the next load tries again";
}

namespace {

// A value holding one number, at the top or deep inside.
struct Reading
{
    // Held as a raw JSON value so that NaN and the infinities can be stored in it.
    QJsonValue number;

    [[nodiscard]] QJsonValue toJson() const { return QJsonObject{{QStringLiteral("levels"), QJsonArray{1, number}}}; }
    [[nodiscard]] static Reading fromJson(const QJsonValue &json)
    {
        // Reads the second element of the levels array, so the number sits inside an array inside
        // an object.
        return {JSONValue::object(json, QStringLiteral("the reading")).value(QStringLiteral("levels")).toArray().at(1)};
    }
};

} // namespace

TEST(JSONFileStore, NumbersThatAreNotFiniteFailTheSaveAndKeepTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reading.json"));
    const JSONFileStore<Reading> store(path, QStringLiteral("test.store.finite"));
    store.save({2.5});
    const QByteArray before = readAll(path);

    // NaN and both infinities throw JSONEncodeError, and the file keeps the bytes of the earlier
    // 2.5 save.
    for (const double number : {qQNaN(), qInf(), -qInf()}) {
        EXPECT_THROW(store.save({number}), JSONEncodeError) << number;
        EXPECT_EQ(readAll(path), before);
    }
    EXPECT_EQ(store.load()->number, QJsonValue(2.5));
    // serialize throws on its own, even for a bare top-level NaN.
    EXPECT_THROW((void) JSONValue::serialize(QJsonValue(qQNaN())), JSONEncodeError);
}

TEST(JSONValue, AnyValueMayStandAtTheTop)
{
    struct Case { QJsonValue value; QByteArray text; };
    // Scalars and null round-trip at the top level, not only objects, and object keys come out
    // sorted.
    const QList<Case> cases = {
        {QJsonValue(QStringLiteral("a")), "\"a\""},
        {QJsonValue(42), "42"},
        {QJsonValue(true), "true"},
        {QJsonValue(), "null"},
        {QJsonObject{{"b", 1}, {"a", 2}}, R"({"a":2,"b":1})"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(JSONValue::serialize(c.value), c.text);
        EXPECT_EQ(JSONValue::parse(c.text), c.value) << c.text.constData();
    }
    // Trailing content after a value, empty input and a lone closing bracket each throw
    // JSONDecodeError.
    for (const QByteArray &bad : {QByteArray("1, 2"), QByteArray("1] [2"), QByteArray(""), QByteArray("]")})
        EXPECT_THROW((void) JSONValue::parse(bad), JSONDecodeError) << bad.constData();
}
