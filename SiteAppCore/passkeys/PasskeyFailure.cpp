/*
 * Maps each passkey Failure to the web exception name the page sees and back, and turns an
 * authorization error code into a Failure.
 */
#include "SiteAppCore/passkeys/PasskeyFailure.h"

#include <array>

namespace SiteAppCore::Passkey {

namespace {

// Listed in the order of the enum, since failureName indexes by the enum value and failureFromName
// casts the index back.
constexpr std::array<const char16_t *, 5> names{u"NotAllowedError", u"InvalidStateError",
                                                u"SecurityError", u"NotSupportedError",
                                                u"TypeError"};
constexpr qint64 excludedCredentialCode = 1006;

} // namespace

QString failureName(Failure failure)
{
    return QString::fromUtf16(names.at(size_t(failure)));
}

std::optional<Failure> failureFromName(const QString &name)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (name == QStringView(names.at(i)))
            return Failure(i);
    }
    return std::nullopt;
}

// Only the excluded-credential code becomes invalidState; every other code, known or not, is
// notAllowed.
Failure failureFromAuthorizationCode(qint64 code)
{
    return code == excludedCredentialCode ? Failure::invalidState : Failure::notAllowed;
}

} // namespace SiteAppCore::Passkey
