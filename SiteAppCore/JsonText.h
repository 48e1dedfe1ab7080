#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QJsonValue;

namespace SiteAppCore {

// JSON text as the made apps read it. Qt's own writer neither escapes "/"
// nor lets the layout be chosen, so settings files are written here.
namespace JsonText {

enum class Slashes { escaped, plain };

// Pretty-printed: two-space indents, "key" : value, keys in alphabetical
// order (letters compared without regard to case), empty lists
// and objects as [] and {}, a final line feed. Whole numbers are written
// without a fraction. Absent when a number is not finite.
[[nodiscard]] std::optional<QByteArray> pretty(const QJsonValue &value,
                                               Slashes slashes = Slashes::escaped);

// A JSON string literal, quotes included: quotes, backslashes and control
// characters escaped, "/" as chosen, everything else as it is.
[[nodiscard]] QString stringLiteral(const QString &text, Slashes slashes);

} // namespace JsonText
} // namespace SiteAppCore
