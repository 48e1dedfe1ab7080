#pragma once

namespace HarbrixKit {

// The state of one tick box, or of a group of them.
enum class TickState { on, off, mixed };

} // namespace HarbrixKit
