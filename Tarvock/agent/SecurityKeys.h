#pragma once

typedef struct fido_dev fido_dev_t;

namespace Tarvock {

// Where security-key requests find their key. Called from a worker thread.
class SecurityKeys
{
public:
    virtual ~SecurityKeys() = default;

    // An opened key, or null when none is there now. The caller closes and frees it.
    [[nodiscard]] virtual fido_dev_t *open() = 0;
};

// The USB keys of this machine, through libfido2; the first that opens.
class UsbSecurityKeys : public SecurityKeys
{
public:
    fido_dev_t *open() override;
};

// Whether libfido2 can look for keys here.
[[nodiscard]] bool passkeysAvailable();

} // namespace Tarvock
