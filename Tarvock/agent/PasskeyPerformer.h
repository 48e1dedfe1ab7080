#pragma once

#include "SiteAppCore/passkeys/PasskeyResult.h"

#include <QRectF>

#include <functional>
#include <variant>

namespace Tarvock {

// How the passkey agent reaches the system's passkey requests.
class PasskeyPerformer
{
public:
    using Outcome = std::variant<SiteAppCore::Passkey::Result, SiteAppCore::Passkey::Failure>;

    virtual ~PasskeyPerformer() = default;

    // Whether this process can perform passkey requests at all.
    [[nodiscard]] virtual bool available() const = 0;
    // Runs one request; `done` is called once, on the GUI thread. The
    // anchor is where the caller wants the prompt, in screen coordinates;
    // an empty rectangle leaves it to the performer. Callers serialise.
    virtual void perform(const SiteAppCore::Passkey::Request &request, const QRectF &anchor,
                         std::function<void(Outcome)> done) = 0;
    // Ends the running request, if any; it then fails with notAllowed.
    virtual void cancel() = 0;
};

} // namespace Tarvock
