/*
 * Checks and reads a picture file that the user picks as an app's icon, and hands it to the model.
 * choose() gets a file address from the platform's open panel, and readLater() runs read() on a
 * worker thread. giveTo() passes the resulting future to the model's PictureReads, which applies
 * the pictures in the order they were given. read() refuses anything that is not a file, is over
 * largestFile, reads short or with an error, or has no frame the icon maker accepts. useSiteIcon()
 * cancels reads still under way before going back to the site's icon.
 */
#include "Tarvock/windows/IconPicture.h"

#include "HarbrixUI/frame/MacCalls.h"
#include "SiteAppCore/making/IconMaker.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace Tarvock::IconPicture {

namespace {

// The picture types this machine can decode.
QStringList pictureTypes()
{
    // QImageReader lists MIME names as byte arrays; they are turned into Latin-1 strings for the
    // panel's type filter.
    QStringList types;
    for (const QByteArray &type : QImageReader::supportedMimeTypes())
        types.append(QString::fromLatin1(type));
    return types;
}

// Where the chooser starts: the user's pictures folder, home without one.
QString picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // An empty location, or a path that is not an existing folder, falls back to home.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

} // namespace

std::optional<QByteArray> read(const QString &path)
{
    const QFileInfo info(path);
    // The size is checked before opening, so a huge file is never read; a folder or a missing path
    // fails isFile().
    if (!info.isFile() || info.size() > largestFile)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file may have grown since it was measured.
    const QByteArray data = file.read(largestFile + 1);
    // Asking for one byte past the limit shows whether the file grew: a file now at 32 MiB plus 10
    // bytes gives 32 MiB plus 1, which is over largestFile and refused.
    if (data.isEmpty() || data.size() > largestFile || file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Only the check uses the decoded frame; what is returned is the raw file bytes.
    if (!SiteAppCore::IconMaker::largestFrame(data))
        return std::nullopt;
    return data;
}

QFuture<std::optional<QByteArray>> readLater(const QUrl &file)
{
    // An address that is not a local file gives an already-finished empty result, so giveTo()
    // treats it like an unreadable file.
    if (!file.isLocalFile())
        return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    // The path is taken out as a QString first, so the worker thread never touches the QUrl.
    return QtConcurrent::run([path = file.toLocalFile()] { return read(path); });
}

QFuture<void> giveTo(TarvockModel *model, const QFuture<std::optional<QByteArray>> &reading, NoPicture noPicture)
{
    return PictureReads::of(model)->give(reading, noPicture);
}

QFuture<void> giveTo(TarvockModel *model, const QUrl &file, NoPicture noPicture)
{
    return giveTo(model, readLater(file), noPicture);
}

void useSiteIcon(TarvockModel *model)
{
    // Reads are cancelled before the switch, so a read that finishes late cannot replace the site
    // icon just chosen.
    PictureReads::of(model)->dropUnderWay();
    model->useSiteIcon();
}

std::optional<QUrl> choose(const QWidget *from)
{
    HarbrixUI::OpenAsk ask;
    ask.types = pictureTypes();
    ask.message = SiteAppCore::TarvockWords::chooseIconPrompt();
    ask.start = QUrl::fromLocalFile(picturesFolder());
    const QList<QUrl> chosen = HarbrixUI::macCallsOf(from).openPanel(ask);
    // A cancelled panel gives an empty list, and an empty address counts as no choice too; when
    // several come back, only the first is used.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

} // namespace Tarvock::IconPicture
