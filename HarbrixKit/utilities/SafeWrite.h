#pragma once

#include "HarbrixKit/utilities/OutputNaming.h"

#include <QString>

#include <functional>
#include <optional>

namespace HarbrixKit {

enum class SafeWriteError { cantSave };

// Writes a new file through a private scratch folder and then moves the
// finished file to a free name, so a failed or half-written output never shows
// up under that name and no existing file is ever replaced. The caller's
// writer gets the scratch file's path (with the planned extension) and may
// throw: that error passes on unchanged. Every other failure throws
// HarbrixKit::Failure<SafeWriteError> with cantSave. The scratch folder is gone
// when the call returns.
namespace SafeWrite {

using Writer = std::function<void(const QString &path)>;

// Named as OutputNaming::beside names; returns the saved file's path.
QString beside(const QString &input, const QString &extension, const std::optional<QString> &suffix,
               const std::optional<QString> &folder, const Writer &write);

// Named as OutputNaming::named names; returns the saved file's path.
QString named(const QString &name, const QString &extension, const QString &folder, const Writer &write);

} // namespace SafeWrite
} // namespace HarbrixKit
