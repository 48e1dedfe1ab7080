/*
 * Builds the names and box count the kit shows from the owner configuration. Each missing entry
 * has its own fallback: "?" for names and 0 for the count.
 */
#include "HarbrixKit/config/Product.h"

#include "HarbrixKit/config/OwnerConfig.h"

namespace HarbrixKit {

namespace {

// An optional sign and ASCII digits only, within the signed 64-bit range;
// anything else counts as 0.
qint64 wholeNumber(const std::optional<QString> &text)
{
    if (!text)
        return 0;
    qsizetype start = 0;
    if (text->startsWith(u'+') || text->startsWith(u'-'))
        start = 1;
    // A lone "+" or "-", or empty text, has no digits and counts as 0.
    if (start == text->size())
        return 0;
    // Only an optional sign followed by digits passes, so "1e3" or " 5" gives 0. toLongLong then
    // fails only past the 64-bit range, which also gives 0.
    for (qsizetype i = start; i < text->size(); ++i) {
        const QChar c = text->at(i);
        if (c < u'0' || c > u'9')
            return 0;
    }
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

Product Product::from(const OwnerConfig &config)
{
    Product product;
    // A missing display name falls back to the bundle name, then to "?".
    product.name = config.string(InfoKey::displayName)
                       .value_or(config.string(InfoKey::name).value_or(QStringLiteral("?")));
    product.boxName = config.string(InfoKey::boxName).value_or(QStringLiteral("?"));
    product.boxCount = wholeNumber(config.string(InfoKey::boxCount));
    return product;
}

} // namespace HarbrixKit
