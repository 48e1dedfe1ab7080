#pragma once

#include <QString>

namespace HarbrixKit {

struct OwnerConfig;

// The names and the count the kit's windows show.
struct Product
{
    QString name;
    QString boxName;
    qint64 boxCount = 0;

    [[nodiscard]] static Product from(const OwnerConfig &config);

    bool operator==(const Product &) const = default;
};

} // namespace HarbrixKit
