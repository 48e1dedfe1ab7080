#include "Platform/Utf8.h"

#include <QStringDecoder>

namespace Platform::Utf8 {

std::optional<QString> decode(QByteArrayView bytes, Bom bom)
{
    // Stateless, so that a sequence cut off at the end is an error rather than
    // a tail held back for bytes that never come.
    QStringConverter::Flags flags = QStringConverter::Flag::Stateless;
    if (bom == Bom::keep)
        flags |= QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder decoder(QStringConverter::Utf8, flags);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace Platform::Utf8
