#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The option values a PDF compression or split tool stores, each kept as
// its raw text.
namespace HarbrixKit {

enum class PDFCompression { balanced, smallest };
enum class SplitMode { everyPage, ranges };

namespace PDFOptions {

[[nodiscard]] QString rawValue(PDFCompression compression);
[[nodiscard]] std::optional<PDFCompression> compressionFromRaw(QStringView raw);
[[nodiscard]] QList<PDFCompression> allCompressions();

[[nodiscard]] QString rawValue(SplitMode mode);
[[nodiscard]] std::optional<SplitMode> splitModeFromRaw(QStringView raw);
[[nodiscard]] QList<SplitMode> allSplitModes();

// The JSON form is the raw text alone; decoding throws JSONDecodeError for
// any other value.
[[nodiscard]] QJsonValue encode(PDFCompression compression);
[[nodiscard]] PDFCompression decodeCompression(const QJsonValue &value);
[[nodiscard]] QJsonValue encode(SplitMode mode);
[[nodiscard]] SplitMode decodeSplitMode(const QJsonValue &value);

} // namespace PDFOptions

namespace Verdict {

// A compressed document is kept only when it came out strictly smaller.
[[nodiscard]] constexpr bool keepCompressed(qint64 before, qint64 after)
{
    return after < before;
}

} // namespace Verdict

} // namespace HarbrixKit
