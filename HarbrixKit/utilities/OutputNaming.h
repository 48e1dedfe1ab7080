#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace HarbrixKit {

// Names for a new file made from an input file: next to it (or in a given
// folder), never the input's own name, and free by the caller's existence test.
namespace OutputNaming {

using ExistenceTest = std::function<bool(const QString &path)>;

// "<input stem>[ <suffix>].<extension>", then "... 2.<extension>", "... 3..."
// in `folder` (the input's own folder when absent). A candidate that names the
// input itself, even in other letter case, is passed over.
[[nodiscard]] QString beside(const QString &input, const QString &extension, const std::optional<QString> &suffix,
                             const std::optional<QString> &folder, const ExistenceTest &exists);

// "<name>.<extension>", then "<name> 2.<extension>", ... in `folder`.
[[nodiscard]] QString named(const QString &name, const QString &extension, const QString &folder,
                            const ExistenceTest &exists);

} // namespace OutputNaming
} // namespace HarbrixKit
