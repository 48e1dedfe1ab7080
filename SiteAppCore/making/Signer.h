#pragma once

#include <QMap>
#include <QString>

namespace SiteAppCore {

// Signs a made app ad hoc before it is moved into the apps folder.
class Signer
{
public:
    using Entitlements = QMap<QString, bool>;

    virtual ~Signer() = default;

    // Signs the bundle in place with the entitlements, checks the new
    // signature and gives its code-directory hash in lower-case hexadecimal,
    // or an empty text when the hash cannot be read. Throws
    // Failure<MakeError> signingFailed or signatureCheckFailed, or
    // Platform::SystemError when nothing could be signed.
    virtual QString sign(const QString &bundle, const Entitlements &entitlements) = 0;
};

} // namespace SiteAppCore
