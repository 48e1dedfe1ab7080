#pragma once

class QByteArray;

namespace Platform::PropertyListCheck {

// Lists deeper than this are refused.
constexpr int maxDepth = 512;

// Whether libplist may be given these bytes, and its tree walked, without
// harm to the process. Refused: text holding U+0000 (libplist asserts on
// such strings and keys), nesting deeper than maxDepth (its parser, its
// clean-up and our conversion recurse per level), and binary lists whose
// shared objects expand to more items than the list has bytes (libplist
// copies each shared object, so a few hundred bytes could fill the memory).
[[nodiscard]] bool isSound(const QByteArray &data);

} // namespace Platform::PropertyListCheck
