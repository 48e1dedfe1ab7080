#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace Platform {

// Our ad-hoc code seal of an application bundle, in the platform's shape:
// Contents/_CodeSignature/CodeResources, an XML property list with the
// identifier, the entitlements, the flags and the SHA-256 of every file
// below Contents. The code-directory hash (cdhash) is the first 20 bytes of
// a SHA-256 over the identifier, the entitlements and the hashes of the
// executable, Info.plist and CodeResources, so any change breaks the seal.
namespace Seal {

struct Info
{
    QString identifier;
    QVariantMap entitlements;
    QStringList flags;
    QByteArray cdhash; // 20 bytes

    bool operator==(const Info &) const = default;
};

// CodeResources inside a bundle.
[[nodiscard]] QString resourcesPath(const QString &bundle);

// Seals the bundle in place with the identifier from its Info.plist (the
// bundle's file name without ".app" when it has none). An existing seal is
// replaced only with `replace`. Throws SystemError.
Info sign(const QString &bundle, const QVariantMap &entitlements, const QStringList &flags, bool replace);

// Why the bundle's seal does not hold, or absent when it holds: every sealed
// file is there unchanged, nothing was added and nothing lies beside Contents.
[[nodiscard]] std::optional<QString> problem(const QString &bundle);

// The identifier the seal names, read without hashing or checking any file;
// absent when the bundle has no readable seal.
[[nodiscard]] std::optional<QString> identifier(const QString &bundle);

// The seal as written, with the cdhash of the files as they are now; absent
// when the bundle has no readable seal or no executable. Files are not checked.
[[nodiscard]] std::optional<Info> read(const QString &bundle);

} // namespace Seal
} // namespace Platform
