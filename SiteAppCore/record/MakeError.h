#pragma once

namespace SiteAppCore {

// Why making, saving, rebuilding or trashing a made app failed; thrown as
// HarbrixKit::Failure<MakeError>. The application shows one message per case.
enum class MakeError {
    shellMissing,
    badID,
    copyFailed,
    writeFailed,
    optionsFailed,
    signingFailed,
    signatureCheckFailed,
    moveFailed,
    nameTaken,
};

} // namespace SiteAppCore
