#pragma once

class QDir;
class QTextStream;

namespace Tarvock::Screens {

// Draws the settings window's tabs, light and dark, into `folder`; false
// after telling `err` what could not be written.
[[nodiscard]] bool renderSettings(const QDir &folder, QTextStream &err);

} // namespace Tarvock::Screens
