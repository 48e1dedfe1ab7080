/*
 * Queues picture reads for the model's draft and applies their results in the order they were
 * given. give() stores each read with the draft's id and a promise. A watcher calls land() when a
 * read ends, and land() takes finished reads only from the front of the queue. dropUnderWay()
 * settles every pending read without applying it.
 */
#include "Tarvock/windows/PictureReads.h"

#include "Tarvock/model/TarvockModel.h"

#include <QFutureWatcher>

#include <utility>

namespace Tarvock {

PictureReads *PictureReads::of(TarvockModel *model)
{
    if (auto *reads = model->findChild<PictureReads *>(QString(), Qt::FindDirectChildrenOnly))
        return reads;
    return new PictureReads(model);
}

PictureReads::PictureReads(TarvockModel *model)
    : QObject(model)
    , m_model(model)
{
}

QFuture<void> PictureReads::give(const QFuture<std::optional<QByteArray>> &reading, NoPicture noPicture)
{
    // With no draft there is nothing to give a picture to, so the caller gets a future that is
    // already finished.
    if (!m_model->draft())
        return QtFuture::makeReadyFuture();
    auto settled = std::make_shared<QPromise<void>>();
    settled->start();
    m_underWay.append({reading, m_model->draft()->spec.id, noPicture, settled});
    // A watcher, not a continuation: it holds the read only until it ends.
    auto *watcher = new QFutureWatcher<std::optional<QByteArray>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        land();
    });
    watcher->setFuture(reading);
    return settled->future();
}

void PictureReads::dropUnderWay()
{
    // Taken first: finishing a read's future may run code that gives another.
    const QList<Read> dropped = std::exchange(m_underWay, {});
    for (const Read &read : dropped)
        read.settled->finish();
}

void PictureReads::land()
{
    // Stops at the first unfinished read; reads that finish behind it wait until its own watcher
    // calls land().
    while (!m_underWay.isEmpty() && m_underWay.first().reading.isFinished()) {
        const Read read = m_underWay.takeFirst();
        QFuture<std::optional<QByteArray>> reading = read.reading;
        const std::optional<QByteArray> data =
            !reading.isCanceled() && reading.resultCount() > 0 ? reading.result() : std::nullopt;
        // Applied only while the same draft is still open. A read for a replaced draft is settled
        // but has no effect.
        if (m_model->draft() && m_model->draft()->spec.id == read.draftId) {
            if (data)
                m_model->setOwnIcon(*data);
            else if (read.noPicture == NoPicture::told)
                m_model->refusePicture();
        }
        read.settled->finish();
    }
}

} // namespace Tarvock
