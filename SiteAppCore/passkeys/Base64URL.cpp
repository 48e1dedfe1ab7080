/*
 * Converts bytes to and from unpadded base64url. Decoding strips up to two "=", checks the url
 * alphabet by hand, maps it to the standard alphabet, repads, and lets Qt decode strictly.
 */
#include "SiteAppCore/passkeys/Base64URL.h"

namespace SiteAppCore::Base64URL {

QString encode(const QByteArray &bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QByteArray> decode(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u'=')
        --end;
    // A length of 1 modulo 4 leaves one character, only six bits, e.g. "abcde"; three or more "="
    // are never padding.
    if (text.size() - end > 2 || end % 4 == 1)
        return std::nullopt;
    QByteArray ascii;
    ascii.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (!allowed)
            return std::nullopt;
        ascii.append(c == u'-' ? '+' : c == u'_' ? '/' : char(c));
    }
    // Repads for the strict decoder: "ab" becomes "ab==".
    while (ascii.size() % 4 != 0)
        ascii.append('=');
    const auto decoded =
        QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace SiteAppCore::Base64URL
