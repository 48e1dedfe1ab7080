/*
 * Finds USB security keys through libfido2, which is initialised once per process before any use.
 * open lists up to 16 devices and returns the first that opens.
 */
#include "Tarvock/agent/SecurityKeys.h"

#include <fido.h>

#include <mutex>

namespace Tarvock {

namespace {

constexpr size_t maxKeys = 16;

void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] { fido_init(0); });
}

} // namespace

fido_dev_t *UsbSecurityKeys::open()
{
    initialise();
    fido_dev_info_t *list = fido_dev_info_new(maxKeys);
    if (!list)
        return nullptr;
    size_t found = 0;
    fido_dev_t *opened = nullptr;
    if (fido_dev_info_manifest(list, maxKeys, &found) == FIDO_OK) {
        for (size_t i = 0; i < found && !opened; ++i) {
            fido_dev_t *device = fido_dev_new();
            // A device that fails to open is freed and the next one is tried. The list is freed
            // whatever happens.
            if (device && fido_dev_open(device, fido_dev_info_path(fido_dev_info_ptr(list, i))) == FIDO_OK)
                opened = device;
            else
                fido_dev_free(&device);
        }
    }
    fido_dev_info_free(&list, maxKeys);
    return opened;
}

bool passkeysAvailable()
{
    initialise();
    fido_dev_info_t *list = fido_dev_info_new(1);
    if (!list)
        return false;
    size_t found = 0;
    // A successful listing with zero keys still counts as usable, since only the listing's result
    // is tested.
    const bool usable = fido_dev_info_manifest(list, 1, &found) == FIDO_OK;
    fido_dev_info_free(&list, 1);
    return usable;
}

} // namespace Tarvock
