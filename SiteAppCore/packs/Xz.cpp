#include "SiteAppCore/packs/Xz.h"

#include <lzma.h>

namespace SiteAppCore::Xz {

namespace {
// Enough for any preset of the xz tool, which tops out near 65 MiB at -9e.
constexpr uint64_t decoderMemoryLimit = 128 * 1024 * 1024;
constexpr qsizetype chunk = 1024 * 1024;
} // namespace

std::optional<QByteArray> decompress(const QByteArray &data, qsizetype limit)
{
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_stream_decoder(&stream, decoderMemoryLimit, 0) != LZMA_OK)
        return std::nullopt;

    QByteArray out;
    stream.next_in = reinterpret_cast<const uint8_t *>(data.constData());
    stream.avail_in = size_t(data.size());
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK) {
        const qsizetype used = out.size();
        // One byte past the limit tells an exact fit from an overflow.
        const qsizetype room = std::min(chunk, limit + 1 - used);
        if (room <= 0)
            break;
        if (used + room > out.capacity())
            out.reserve(std::max(out.capacity() * 2, used + room));
        out.resize(used + room);
        stream.next_out = reinterpret_cast<uint8_t *>(out.data() + used);
        stream.avail_out = size_t(room);
        result = lzma_code(&stream, LZMA_FINISH);
        out.resize(used + room - qsizetype(stream.avail_out));
    }
    const bool whole = result == LZMA_STREAM_END && stream.avail_in == 0 && out.size() <= limit;
    lzma_end(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

} // namespace SiteAppCore::Xz
