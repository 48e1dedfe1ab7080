/*
 * Hashes the rule text's UTF-8 bytes with 64-bit FNV-1a; the hexadecimal suffix has no leading
 * zeros, so its length varies.
 */
#include "SiteAppCore/packs/BlockList.h"

namespace SiteAppCore::BlockList {

QString identifier(const QString &rules)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : rules.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 0x100000001b3ULL;
    }
    return identifierPrefix.toString() + QString::number(hash, 16);
}

} // namespace SiteAppCore::BlockList
