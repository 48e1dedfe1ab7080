#pragma once

#include "SiteAppCore/making/Signer.h"

#include <QStringList>

#include <optional>

namespace SiteAppCore {

// Signs through the codesign tool beside the running bundle
// (Contents/Helpers/codesign), run as a child process, and reads the hash
// from the bundle's seal.
class Codesign : public Signer
{
public:
    Codesign();
    // A given tool in place of the bundle's own.
    explicit Codesign(QString tool);

    QString sign(const QString &bundle, const Entitlements &entitlements) override;

    [[nodiscard]] QString tool() const { return m_tool; }

    // Runs the tool with the arguments and waits for it; true when it
    // started and exited with status 0. Its output is dropped.
    [[nodiscard]] bool run(const QStringList &arguments) const;

    // The code-directory hash of the bundle on disk, or absent.
    [[nodiscard]] static std::optional<QString> cdhash(const QString &bundle);

    // One two-digit lower-case hexadecimal text per byte.
    [[nodiscard]] static QStringList hex(const QByteArray &data);

private:
    QString m_tool;
};

} // namespace SiteAppCore
