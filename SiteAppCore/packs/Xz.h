#pragma once

#include <QByteArray>

#include <optional>

namespace SiteAppCore::Xz {

// The largest output a pack file may expand to.
constexpr qsizetype packLimit = 64 * 1024 * 1024;

// The data of one xz stream, or absent when the bytes are not one whole xz
// stream or would expand beyond `limit` bytes.
[[nodiscard]] std::optional<QByteArray> decompress(const QByteArray &data, qsizetype limit = packLimit);

} // namespace SiteAppCore::Xz
