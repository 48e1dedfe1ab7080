// Linked into the test programs of a sanitized build only.
//
// AddressSanitizer checks that a sized delete passes the size that was
// allocated. The web engine's own code fails that check when a page goes
// away, and ASan has no suppression for it, only a switch for every caller
// at once. This sized delete passes the engine's calls on unsized and every
// other call, ours included, on to ASan's checked one.
#include "EngineCode.h"

#include <dlfcn.h>

#include <cstddef>
#include <new>

// ASan's own unsized delete stays in place.
#pragma GCC diagnostic ignored "-Wsized-deallocation"

void operator delete(void *pointer, std::size_t size) noexcept
{
    using SizedDelete = void (*)(void *, std::size_t) noexcept;
    static const auto checked = reinterpret_cast<SizedDelete>(dlsym(RTLD_NEXT, "_ZdlPvm"));
    if (Sanitizer::isEngineCode(__builtin_return_address(0)))
        ::operator delete(pointer);
    else
        checked(pointer, size);
}
