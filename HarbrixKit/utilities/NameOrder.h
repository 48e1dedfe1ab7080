#pragma once

class QCollator;
class QString;

namespace HarbrixKit {

// The order a file manager shows names in: case-insensitive, digit runs
// compared by value. The C locale compares code points only, so names then
// sort as in English.
[[nodiscard]] QCollator nameCollator();

} // namespace HarbrixKit
