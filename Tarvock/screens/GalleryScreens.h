#pragma once

class QDir;
class QTextStream;

namespace Tarvock::Screens {

// Draws the gallery screen and the empty library that shows the gallery,
// light and dark, into `folder`; false after telling `err` what could not
// be written.
[[nodiscard]] bool renderGallery(const QDir &folder, QTextStream &err);

} // namespace Tarvock::Screens
