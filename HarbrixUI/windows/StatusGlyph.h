#pragma once

#include <QImage>

#include <optional>

// Menu-bar icons with a small status mark cut into their lower right
// corner: two pause bars or a dot that asks for attention.
namespace HarbrixUI::StatusGlyph {

enum class Mark { paused, attention };

// `base` itself without a mark. With one, a new template image (black on
// clear) of the same size whose description says the state after the
// base's: "<description>, paused" or "<description>, needs attention".
[[nodiscard]] QImage image(const QImage &base, std::optional<Mark> mark);

// The key under which an image carries its description.
inline constexpr const char *descriptionKey = "Description";

} // namespace HarbrixUI::StatusGlyph
