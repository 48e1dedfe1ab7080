#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace Platform::Utf8 {

// Whether a byte-order mark at the front stays in the text as U+FEFF.
enum class Bom { keep, drop };

// The text the bytes hold, or absent when they are not wholly UTF-8: an
// invalid byte, an overlong form, a surrogate, a scalar above U+10FFFF, or a
// sequence cut off at the end. For input that must be refused when damaged;
// QString::fromUtf8 repairs instead.
[[nodiscard]] std::optional<QString> decode(QByteArrayView bytes, Bom bom = Bom::keep);

} // namespace Platform::Utf8
