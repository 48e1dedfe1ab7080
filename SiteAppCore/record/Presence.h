#pragma once

namespace SiteAppCore::Presence {

// What a made app does for its presence when its window goes away.
enum class Act { show, hide, quit };

} // namespace SiteAppCore::Presence
