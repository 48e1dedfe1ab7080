#pragma once

class QDir;
class QTextStream;

namespace Tarvock::Screens {

// Draws the message shown when the browse window cannot be loaded into
// `folder`; false after telling `err` what could not be written.
[[nodiscard]] bool renderBrowseProblem(const QDir &folder, QTextStream &err);

} // namespace Tarvock::Screens
