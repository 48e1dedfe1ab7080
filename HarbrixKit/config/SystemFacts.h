#pragma once

#include <QByteArray>
#include <QString>

// What the support report says of the machine and who uses it.
namespace HarbrixKit::SystemFacts {

// The system's name and version, from os-release's PRETTY_NAME.
[[nodiscard]] QString systemVersion();
// The hardware model, from the firmware's product name; empty when unknown.
[[nodiscard]] QString hardwareModel();
// The computer's name on the network.
[[nodiscard]] QString hostName();
// The user's account name.
[[nodiscard]] QString userName();

// PRETTY_NAME of an os-release file's text, unquoted; empty when it has none.
[[nodiscard]] QString prettyName(const QByteArray &osRelease);

} // namespace HarbrixKit::SystemFacts
