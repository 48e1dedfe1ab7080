#pragma once

#include <QUrl>

#include <optional>

class QWidget;

namespace Tarvock {

// The folder chooser of the forms and the settings: asks the open panel of
// `from`'s environment for one folder, letting the user make a new one.
// Nothing when the user cancels.
[[nodiscard]] std::optional<QUrl> chooseFolder(const QWidget *from, const std::optional<QUrl> &start);

} // namespace Tarvock
