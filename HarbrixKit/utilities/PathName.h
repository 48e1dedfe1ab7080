#pragma once

#include <QString>

namespace HarbrixKit {

// A file name split at its extension the way the Finder splits it: the part
// after the last dot, unless that dot starts the name ("a.tar.gz" is "a.tar"
// and "gz"; ".profile" and "Notes" have no extension).
struct PathName
{
    QString stem;
    QString extension;

    [[nodiscard]] static PathName split(const QString &name);

    // "<stem> <number>" with the extension kept, as used for free names.
    [[nodiscard]] QString numbered(int number) const;

    // The path with "." + extension added; an empty extension adds nothing.
    [[nodiscard]] static QString withExtension(const QString &path, const QString &extension);

    bool operator==(const PathName &) const = default;
};

} // namespace HarbrixKit
