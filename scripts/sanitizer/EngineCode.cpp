/*
 * Finds the executable load segments of the Qt WebEngine core library once and then answers
 * whether an address lies in one of them. addEngineSegments is the dl_iterate_phdr callback that
 * fills a fixed Code record. engineCode runs that callback, and isEngineCode keeps the result in a
 * static.
 */
#include "EngineCode.h"

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstring>

namespace Sanitizer {

namespace {

struct Range
{
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

struct Code
{
    // A fixed array, so finding the ranges allocates nothing. Executable segments beyond four are
    // left out, and addresses in them read as not engine code.
    static constexpr int most = 4;
    Range ranges[most];
    int count = 0;
};

int addEngineSegments(dl_phdr_info *info, std::size_t, void *data)
{
    // Returning 0 goes on to the next loaded object; returning 1 once the library is found stops
    // the walk.
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libQt6WebEngineCore.so"))
        return 0;
    auto *code = static_cast<Code *>(data);
    for (int i = 0; i < info->dlpi_phnum && code->count < Code::most; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        // The segment's address plus the load bias gives its start: with a bias of 0x7f0000000000
        // and p_vaddr 0x1000, begin is 0x7f0000001000, and end is begin + p_memsz, excluded.
        if (header.p_type == PT_LOAD && (header.p_flags & PF_X)) {
            const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
            code->ranges[code->count++] = {begin, begin + header.p_memsz};
        }
    }
    return 1;
}

Code engineCode()
{
    Code code;
    dl_iterate_phdr(addEngineSegments, &code);
    return code;
}

} // namespace

bool isEngineCode(const void *address)
{
    // Asked on every allocation: a look-up by address (dladdr) each time
    // made the sanitized tests many times slower.
    static const Code code = engineCode();
    // If the library was not loaded at the first call, count stays 0 and every address gives
    // false.
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (int i = 0; i < code.count; ++i) {
        if (at >= code.ranges[i].begin && at < code.ranges[i].end)
            return true;
    }
    return false;
}

} // namespace Sanitizer
