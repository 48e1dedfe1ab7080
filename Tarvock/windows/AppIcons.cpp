/*
 * Turns an app bundle into a square icon image. The file named by Info.plist is read, capped in
 * size. Its best PNG chunk, or else the whole icns, is decoded under an allocation limit. A letter
 * plate built from the bundle name is the fallback. Results go into a process-wide cache keyed by
 * path and modification time. load decodes on a worker thread and touches the cache only in its
 * continuation on the application object's thread.
 */
#include "Tarvock/windows/AppIcons.h"

#include "Platform/PropertyList.h"
#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/making/IconMaker.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace Tarvock::AppIcons {

namespace {

// Icon files are small; anything larger is not read at all.
constexpr qint64 largestIconFile = 16 * 1024 * 1024;
constexpr int allocationLimitMegabytes = 64;
const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

quint32 bigEndian(const QByteArray &data, qsizetype at)
{
    // The caller must leave four bytes after at; every call site checks that bound first.
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData() + at);
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
}

// The PNG image of the icns file that best fits the icon side: the smallest
// one at least that wide, else the widest. Only headers are read here.
QByteArray bestPng(const QByteArray &icns)
{
    // The file starts with the "icns" tag and a 4-byte total length, so chunks begin at offset 8.
    if (icns.size() < 8 || !icns.startsWith("icns"))
        return {};
    QByteArray best;
    quint32 bestWidth = 0;
    qsizetype at = 8;
    while (at + 8 <= icns.size()) {
        const quint32 length = bigEndian(icns, at + 4);
        // Each chunk's length counts its own 8-byte header; a length shorter than that or running
        // past the file ends the scan.
        if (length < 8 || length > quint64(icns.size() - at))
            break;
        const QByteArray chunk = icns.mid(at + 8, length - 8);
        if (chunk.size() >= 24 && chunk.startsWith(pngSignature)) {
            // A PNG's width sits at byte 16: 8 signature bytes, then the IHDR length and tag.
            const quint32 width = bigEndian(chunk, 16);
            // If side were 256, widths 128, 512, 1024 give 128 (first), then 512 (meets side when
            // 128 didn't), then 1024 is refused as wider than 512.
            const bool better = best.isEmpty()
                || (width >= quint32(side) && (bestWidth < quint32(side) || width < bestWidth))
                || (bestWidth < quint32(side) && width > bestWidth);
            if (better) {
                best = chunk;
                bestWidth = width;
            }
        }
        at += length;
    }
    return best;
}

QImage decode(const QByteArray &data, const QByteArray &format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Caps the decoder's memory in megabytes, so a header claiming a huge image fails to read
    // instead of allocating.
    reader.setAllocationLimit(allocationLimitMegabytes);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

QString iconFile(const QString &bundle)
{
    const QDir contents(QDir(bundle).filePath(QStringLiteral("Contents")));
    QString name = QStringLiteral("AppIcon");
    if (const auto info = Platform::PropertyList::readDictionary(contents.filePath(QStringLiteral("Info.plist")))) {
        const QString named = info->value(QStringLiteral("CFBundleIconFile")).toString();
        // Names with a slash or equal to ".." are refused, keeping the path inside Resources.
        if (!named.isEmpty() && !named.contains(QLatin1Char('/')) && named != QStringLiteral(".."))
            name = named;
    }
    // "Mail" becomes Resources/Mail.icns, while "Mail.icns" is kept as is.
    if (!name.endsWith(QStringLiteral(".icns")))
        name += QStringLiteral(".icns");
    return contents.filePath(QStringLiteral("Resources/") + name);
}

QImage readIcon(const QString &path)
{
    QFile file(path);
    // The size is checked before opening; read() is capped too, in case the file grows in between.
    if (file.size() > largestIconFile || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.read(largestIconFile);
    const QByteArray png = bestPng(data);
    return png.isEmpty() ? decode(data, "icns") : decode(png, "png");
}

QImage letterPlate(const QString &bundle)
{
    const QString name = QFileInfo(bundle).completeBaseName();
    const auto image = SiteAppCore::IconMaker::scaledImage(
        SiteAppCore::IconChoice::letterIcon(QUrl::fromLocalFile(bundle), name), side);
    return image.value_or(QImage());
}

} // namespace

QString iconKey(const QString &bundle)
{
    const QDateTime modified = QFileInfo(bundle).fileTime(QFileDevice::FileModificationTime);
    const double seconds = modified.isValid() ? double(modified.toMSecsSinceEpoch()) / 1000 : 0;
    // Shortest form writes 12.5 s as "12.5" but 12 s as "12", so ".0" is appended to give "12.0";
    // a missing time gives "0.0".
    QString time = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!time.contains(QLatin1Char('.')))
        time += QStringLiteral(".0");
    return bundle + QLatin1Char('|') + time;
}

QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> icons;
    return icons;
}

QImage bundleIcon(const QString &bundle)
{
    const QImage icon = readIcon(iconFile(bundle));
    if (icon.isNull())
        return letterPlate(bundle);
    // Every icon comes out exactly side by side pixels, with aspect ratio ignored.
    return icon.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void load(const QString &bundle, const QString &key, QObject *context,
          const std::function<void(const QImage &)> &done)
{
    const auto held = cache().constFind(key);
    if (held != cache().cend()) {
        // A cached icon reaches done synchronously, before load returns.
        done(*held);
        return;
    }
    QPointer<QObject> guard(context);
    QtConcurrent::run([bundle] { return bundleIcon(bundle); })
        .then(QCoreApplication::instance(), [key, guard, done](const QImage &image) {
            if (image.isNull())
                cache().remove(key);
            else
                cache().insert(key, image);
            // The cache is filled even if the context is gone, but done runs only while it still
            // exists.
            if (guard)
                done(image);
        });
}

} // namespace Tarvock::AppIcons
