/*
 * Splits a file name at its extension dot and rebuilds numbered or extended names from those
 * parts.
 */
#include "HarbrixKit/utilities/PathName.h"

namespace HarbrixKit {

PathName PathName::split(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // -1 means no dot and 0 a leading dot as in ".profile"; both keep the whole name as the stem.
    if (dot <= 0)
        return {name, {}};
    return {name.left(dot), name.mid(dot + 1)};
}

QString PathName::numbered(int number) const
{
    const QString name = stem + u' ' + QString::number(number);
    return extension.isEmpty() ? name : name + u'.' + extension;
}

QString PathName::withExtension(const QString &path, const QString &extension)
{
    return extension.isEmpty() ? path : path + u'.' + extension;
}

} // namespace HarbrixKit
