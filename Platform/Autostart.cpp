/*
 * Manages XDG autostart files by id. path checks the id and builds the file's path, and
 * checkedPath turns an unusable id into an EINVAL error. isEnabled scans the Desktop Entry group
 * for Hidden=true. enable writes a fresh file with an escaped Exec line through an atomic write.
 * disable removes the file and treats one already gone as success.
 */
#include "Platform/Autostart.h"

#include "Platform/FileTree.h"
#include "Platform/SystemError.h"
#include "Platform/UserFolders.h"

#include <cerrno>

namespace Platform::Autostart {

namespace {

QString checkedPath(const QString &id)
{
    const QString file = path(id);
    if (file.isEmpty())
        throw SystemError(EINVAL, QStringLiteral("not a usable login item name: ") + id);
    return file;
}

// Line breaks would end the key; the rest of the value is taken as written.
QString oneLine(const QString &text)
{
    return QString(text).replace(u'\n', u' ').replace(u'\r', u' ');
}

} // namespace

QString path(const QString &id)
{
    // Rejects ids that are empty, hidden or "."/"..", that would leave the folder through a slash,
    // or that carry a NUL or a line break.
    if (id.isEmpty() || id.startsWith(u'.') || id.contains(u'/') || id.contains(QChar(0)) || id.contains(u'\n'))
        return {};
    return UserFolders::autostart() + u'/' + id + QStringLiteral(".desktop");
}

bool isEnabled(const QString &id)
{
    const QString file = path(id);
    if (file.isEmpty())
        return false;
    const std::optional<QByteArray> data = FileTree::read(file);
    if (!data)
        return false;
    // Only keys inside the [Desktop Entry] group count; a Hidden key in any other group is
    // ignored.
    bool inEntry = false;
    for (const QByteArray &raw : data->split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf('=');
        // Example: "Hidden = true" splits into the key "Hidden" and the value "true", so the entry
        // is off; "Hidden=True" does not match and leaves it on.
        if (equals > 0 && line.left(equals).trimmed() == "Hidden" && line.mid(equals + 1).trimmed() == "true")
            return false;
    }
    // A readable file with no Hidden=true in the group counts as on, even without a [Desktop
    // Entry] group at all.
    return true;
}

QString execLine(const QString &executable)
{
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    // An empty path is quoted, so it yields an empty argument rather than nothing.
    bool quote = executable.isEmpty();
    for (const QChar c : executable)
        quote = quote || reserved.contains(c);
    QString argument;
    for (const QChar c : executable) {
        // Example: /a b\c needs quotes for its space and backslash, becomes "/a b\\c", and the
        // file escaping then doubles both backslashes; /x%y needs no quotes and becomes /x%%y.
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            argument += u'\\';
        argument += c;
    }
    if (quote)
        argument = u'"' + argument + u'"';
    // The value is a string in the file: its own escapes come on top.
    return argument.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
}

void enable(const QString &id, const QString &name, const QString &executable)
{
    const QString file = checkedPath(id);
    // The name is flattened to one line, but a path would change meaning that way, so it is
    // refused instead.
    if (executable.contains(u'\n') || executable.contains(u'\r'))
        throw SystemError(EINVAL, QStringLiteral("a program path with a line break cannot start at login"), executable);
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + oneLine(name)
                         + QStringLiteral("\nExec=") + execLine(executable)
                         + QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    // The folder must exist first, because the atomic write creates its temporary file next to the
    // target.
    FileTree::makeFolders(UserFolders::autostart());
    FileTree::writeAtomically(text.toUtf8(), file);
}

void disable(const QString &id)
{
    const QString file = checkedPath(id);
    try {
        FileTree::remove(file);
    } catch (const SystemError &error) {
        // ENOENT means the entry is already absent, which is the state disable wants.
        if (error.code() != ENOENT)
            throw;
    }
}

} // namespace Platform::Autostart
