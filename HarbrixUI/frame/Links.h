#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace HarbrixKit {
struct OwnerConfig;
}

namespace HarbrixUI {

// Addresses the kit opens: System Settings panes and the support mail.
namespace Links {

// Opens through the live system calls, whatever a view's environment holds;
// nothing for none. False when the desktop did not open it.
bool open(const std::optional<QUrl> &url);

// "mailto:<HXSupportEmail>?subject=<product> support"; none when the
// address is not set.
[[nodiscard]] std::optional<QUrl> supportMail(const HarbrixKit::OwnerConfig &config);

[[nodiscard]] QUrl notificationSettings(const QString &bundleId);
[[nodiscard]] const QUrl &accessibilityPane();
[[nodiscard]] const QUrl &screenCapturePane();
[[nodiscard]] const QUrl &microphonePane();
[[nodiscard]] const QUrl &cameraPane();
[[nodiscard]] const QUrl &listenEventPane();
[[nodiscard]] const QUrl &photosPane();
[[nodiscard]] const QUrl &allFilesPane();

} // namespace Links
} // namespace HarbrixUI
