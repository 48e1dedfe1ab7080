// Linked into the test programs of a sanitized build only.
//
// The web engine keeps memory it never frees at exit. A suppression cannot
// tell it apart from ours: the engine's functions carry no names, and a
// suppression of the engine's library matches a leak with the engine
// anywhere in its stack, so a leak of ours in a slot the engine calls went
// unseen. Instead, what the engine's own code allocates is left out of the
// leak check as it is allocated; what our code allocates, whoever called it,
// is checked. What such memory points to counts as live, so the pages and
// profiles the engine points to are checked apart (EnginePagesAtExit.cpp).
#include "EngineCode.h"

#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <new>

void *operator new(std::size_t size)
{
    using New = void *(*)(std::size_t);
    static const auto allocate = reinterpret_cast<New>(dlsym(RTLD_NEXT, "_Znwm"));
    if (!Sanitizer::isEngineCode(__builtin_return_address(0)))
        return allocate(size);
    const __lsan::ScopedDisabler engineOwn;
    return allocate(size);
}
