/*
 * Picks free output file names by trying "stem", then "stem 2", "stem 3" and so on. beside builds
 * the stem from the input's name plus an optional suffix, in the input's folder unless another is
 * given. named uses the given name as is. The caller's existence test decides when a candidate is
 * free.
 */
#include "HarbrixKit/utilities/OutputNaming.h"

#include "HarbrixKit/utilities/PathName.h"

#include <QDir>
#include <QFileInfo>

namespace HarbrixKit::OutputNaming {

namespace {

QString firstFree(const QString &stem, const QString &extension, const QString &folder,
                  const std::function<bool(const QString &)> &usable)
{
    // There is no upper bound; the loop ends only once usable accepts a candidate.
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? stem : stem + u' ' + QString::number(number);
        const QString candidate = PathName::withExtension(folder + u'/' + name, extension);
        if (usable(candidate))
            return candidate;
    }
}

} // namespace

QString beside(const QString &input, const QString &extension, const std::optional<QString> &suffix,
               const std::optional<QString> &folder, const ExistenceTest &exists)
{
    const QFileInfo info(input);
    const QString base = PathName::split(info.fileName()).stem;
    const QString stem = suffix ? base + u' ' + *suffix : base;
    // Both sides are cleaned and lowercased, so a candidate naming the input itself, even in a
    // different case, is always skipped and the input is never chosen as output.
    const QString own = QDir::cleanPath(input).toLower();
    return firstFree(stem, extension, folder.value_or(info.path()), [&](const QString &candidate) {
        return QDir::cleanPath(candidate).toLower() != own && !exists(candidate);
    });
}

QString named(const QString &name, const QString &extension, const QString &folder, const ExistenceTest &exists)
{
    return firstFree(name, extension, folder, [&](const QString &candidate) { return !exists(candidate); });
}

} // namespace HarbrixKit::OutputNaming
