/*
 * Turns a drop into the files its owner accepts. receive(QMimeData) pulls out the addresses.
 * receiveDropped caps their count and keeps only local files that exist. receive(list) filters
 * them through the accepts callback and hands the rest to take. The refused and targeted flags
 * change only through their setters, which signal only when the value really changes.
 */
#include "HarbrixUI/flows/FileDrop.h"

#include <QFileInfo>
#include <QMimeData>

namespace HarbrixUI {

FileDrop::FileDrop(std::function<bool(const QUrl &)> accepts, std::function<void(const QList<QUrl> &)> take,
                   QObject *parent)
    : QObject(parent)
    , m_accepts(std::move(accepts))
    , m_take(std::move(take))
{}

void FileDrop::setTargeted(bool targeted)
{
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    emit targetedChanged(targeted);
}

bool FileDrop::carriesFiles(const QMimeData *data)
{
    return data && data->hasUrls();
}

void FileDrop::receive(const QMimeData *data)
{
    receiveDropped(carriesFiles(data) ? data->urls() : QList<QUrl>());
}

void FileDrop::receiveDropped(const QList<QUrl> &addresses)
{
    // A drop of 10001 addresses sets refused without looking at any of them, while exactly 10000
    // goes on to be read.
    if (addresses.size() > most) {
        setRefused(true);
        return;
    }
    QList<QUrl> files;
    for (const QUrl &url : addresses) {
        // Only what can be read as a file here; the rest is skipped.
        if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile()))
            files.append(url);
    }
    receive(files);
}

void FileDrop::receive(const QList<QUrl> &files)
{
    QList<QUrl> accepted;
    for (const QUrl &file : files) {
        // Without an accepts callback every file is kept.
        if (!m_accepts || m_accepts(file))
            accepted.append(file);
    }
    // Refused only when something came and nothing was kept, so a drop whose addresses were all
    // skipped clears refused rather than setting it.
    setRefused(!files.isEmpty() && accepted.isEmpty());
    if (!accepted.isEmpty() && m_take)
        m_take(accepted);
}

void FileDrop::setRefused(bool refused)
{
    if (refused == m_refused)
        return;
    m_refused = refused;
    emit refusedChanged(refused);
}

} // namespace HarbrixUI
