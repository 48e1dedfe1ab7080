/*
 * Converts the two PDF option enums to and from their stored raw text and JSON form. Each function
 * forwards to one constant table per enum, which pairs each enumerator with its text under a type
 * name. No state is kept between calls.
 */
#include "HarbrixKit/documents/PDFOptions.h"

#include "HarbrixKit/documents/RawNames.h"

using namespace Qt::StringLiterals;

namespace HarbrixKit::PDFOptions {

namespace {

// The 2 is the number of pairs listed. A new PDFCompression enumerator needs both a pair here and
// a larger count.
constexpr RawNames<PDFCompression, 2> compressions{
    "PDFCompression"_L1,
    {{{PDFCompression::balanced, "balanced"_L1}, {PDFCompression::smallest, "smallest"_L1}}}};

// Built like the compression table. SplitMode needs the same two edits when an enumerator is
// added.
constexpr RawNames<SplitMode, 2> splitModes{
    "SplitMode"_L1,
    {{{SplitMode::everyPage, "everyPage"_L1}, {SplitMode::ranges, "ranges"_L1}}}};

} // namespace

QString rawValue(PDFCompression compression) { return compressions.name(compression); }
std::optional<PDFCompression> compressionFromRaw(QStringView raw) { return compressions.from(raw); }
QList<PDFCompression> allCompressions() { return compressions.all(); }

QString rawValue(SplitMode mode) { return splitModes.name(mode); }
std::optional<SplitMode> splitModeFromRaw(QStringView raw) { return splitModes.from(raw); }
QList<SplitMode> allSplitModes() { return splitModes.all(); }

QJsonValue encode(PDFCompression compression) { return compressions.encode(compression); }
PDFCompression decodeCompression(const QJsonValue &value) { return compressions.decode(value); }
QJsonValue encode(SplitMode mode) { return splitModes.encode(mode); }
SplitMode decodeSplitMode(const QJsonValue &value) { return splitModes.decode(value); }

} // namespace HarbrixKit::PDFOptions
