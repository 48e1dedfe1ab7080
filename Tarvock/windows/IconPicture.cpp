#include "Tarvock/windows/IconPicture.h"

#include "HarbrixKit/utilities/GuiContinuation.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "SiteAppCore/making/IconMaker.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace Tarvock::IconPicture {

namespace {

// The picture types this machine can decode.
QStringList pictureTypes()
{
    QStringList types;
    for (const QByteArray &type : QImageReader::supportedMimeTypes())
        types.append(QString::fromLatin1(type));
    return types;
}

// The picture given last, which the next one waits for; on the GUI thread only.
QFuture<void> lastGiven = QtFuture::makeReadyFuture();
// Counts the returns to the site's icon; a picture given before the last
// return is dropped.
int siteIconRound = 0;

} // namespace

std::optional<QByteArray> read(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > largestFile)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file may have grown since it was measured.
    const QByteArray data = file.read(largestFile + 1);
    if (data.isEmpty() || data.size() > largestFile || file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (!SiteAppCore::IconMaker::largestFrame(data))
        return std::nullopt;
    return data;
}

QFuture<std::optional<QByteArray>> readLater(const QUrl &file)
{
    if (!file.isLocalFile())
        return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    return QtConcurrent::run([path = file.toLocalFile()] { return read(path); });
}

QFuture<void> giveTo(TarvockModel *model, QFuture<std::optional<QByteArray>> reading)
{
    if (!model->draft())
        return QtFuture::makeReadyFuture();
    const QString draftId = model->draft()->spec.id;
    const int round = siteIconRound;
    // Each picture waits for the one given before it.
    const auto ready = QtFuture::whenAll(lastGiven, reading);
    lastGiven = HarbrixKit::whenDone(ready, model, [model, draftId, round, reading](const auto &) {
        const std::optional<QByteArray> data = reading.resultCount() > 0 ? reading.result() : std::nullopt;
        if (data && round == siteIconRound && model->draft() && model->draft()->spec.id == draftId)
            model->setOwnIcon(*data);
    });
    return lastGiven;
}

QFuture<void> giveTo(TarvockModel *model, const QUrl &file)
{
    return giveTo(model, readLater(file));
}

void useSiteIcon(TarvockModel *model)
{
    ++siteIconRound;
    model->useSiteIcon();
}

std::optional<QUrl> choose(const QWidget *from)
{
    HarbrixUI::OpenAsk ask;
    ask.types = pictureTypes();
    ask.message = SiteAppCore::TarvockWords::chooseIconPrompt();
    const QList<QUrl> chosen = HarbrixUI::macCallsOf(from).openPanel(ask);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

} // namespace Tarvock::IconPicture
