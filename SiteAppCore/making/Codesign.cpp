/*
 * Signs a bundle by running the codesign tool as a child process, then reads the code-directory
 * hash back from the bundle's seal. sign writes the entitlements to a temporary property list,
 * signs with it, then checks the result strictly. Each step throws its own failure, and the
 * temporary file is removed in every case.
 */
#include "SiteAppCore/making/Codesign.h"

#include "SiteAppCore/record/MakeError.h"

#include "HarbrixKit/utilities/Failure.h"
#include "Platform/Bundle.h"
#include "Platform/PropertyList.h"
#include "Platform/Seal.h"
#include "Platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>

namespace SiteAppCore {

namespace {

// Removed when signing returns or throws.
class EntitlementsFile
{
public:
    // The name is unique per signing, so two signings running at once never share or overwrite one
    // entitlements file.
    EntitlementsFile()
        : m_path(QDir::tempPath() + QStringLiteral("/tarvock-entitlements-")
                 + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".plist"))
    {}
    ~EntitlementsFile() { QFile::remove(m_path); }
    EntitlementsFile(const EntitlementsFile &) = delete;
    EntitlementsFile &operator=(const EntitlementsFile &) = delete;

    // The map is copied key by key into a QVariantMap because PropertyList::toXml takes that type.
    void write(const Signer::Entitlements &entitlements) const
    {
        QVariantMap dictionary;
        for (auto it = entitlements.cbegin(); it != entitlements.cend(); ++it)
            dictionary.insert(it.key(), it.value());
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Platform::SystemError::fromErrno(QStringLiteral("cannot write the entitlements file"), m_path);
        // A short write is not checked; only a negative result or a failed flush throws. Either
        // error names the temporary path.
        if (file.write(Platform::PropertyList::toXml(dictionary)) < 0 || !file.flush())
            throw Platform::SystemError::fromErrno(QStringLiteral("cannot write the entitlements file"), m_path);
    }

    [[nodiscard]] QString path() const { return m_path; }

private:
    QString m_path;
};

} // namespace

Codesign::Codesign()
    : Codesign(Platform::Bundle::main().contentsPath() + QStringLiteral("/Helpers/codesign"))
{}

Codesign::Codesign(QString tool)
    : m_tool(std::move(tool))
{}

QString Codesign::sign(const QString &bundle, const Entitlements &entitlements)
{
    const EntitlementsFile file;
    file.write(entitlements);
    // "-" as the identity makes an ad hoc signature, "--options runtime" turns on the hardened
    // runtime, and "--force" replaces any signature the template already had.
    if (!run({QStringLiteral("--force"), QStringLiteral("--sign"), QStringLiteral("-"), QStringLiteral("--options"),
              QStringLiteral("runtime"), QStringLiteral("--entitlements"), file.path(), bundle}))
        throw HarbrixKit::Failure(MakeError::signingFailed);
    // Verification is a separate run, so a signing that exits 0 but leaves a bundle that fails the
    // strict check still throws, with its own error.
    if (!run({QStringLiteral("-v"), QStringLiteral("--strict"), bundle}))
        throw HarbrixKit::Failure(MakeError::signatureCheckFailed);
    // An unreadable seal gives an empty hash, not an error.
    return cdhash(bundle).value_or(QString());
}

bool Codesign::run(const QStringList &arguments) const
{
    QProcess process;
    // Both output streams go to the null device, so nothing is read or kept from the tool.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(m_tool, arguments);
    // -1 waits with no timeout. Starting fails when the tool is missing or cannot be executed.
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    // A crash counts as failure even if an exit code is set.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::optional<QString> Codesign::cdhash(const QString &bundle)
{
    const std::optional<Platform::Seal::Info> seal = Platform::Seal::read(bundle);
    if (!seal)
        return std::nullopt;
    // The pieces are joined with no separator; bytes 0x0a and 0xff give "0aff".
    return hex(seal->cdhash).join(QString());
}

QStringList Codesign::hex(const QByteArray &data)
{
    QStringList pieces;
    pieces.reserve(data.size());
    for (const char byte : data)
        pieces.append(QStringLiteral("%1").arg(uint(quint8(byte)), 2, 16, QLatin1Char('0')));
    return pieces;
}

} // namespace SiteAppCore
