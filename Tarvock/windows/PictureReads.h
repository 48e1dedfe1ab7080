#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>

#include <memory>
#include <optional>

namespace Tarvock {

class TarvockModel;

// The pictures given for one model's drafts while they are read. They land
// in the order they were given, however long each takes to read, so the one
// given last wins. A read is let go of once it has landed or was dropped:
// a picture file may be tens of megabytes.
class PictureReads final : public QObject
{
    Q_OBJECT

public:
    // What a read that gives no picture does when it lands.
    enum class NoPicture { ignored, told };

    // The model's own, made on first use; it goes with the model.
    [[nodiscard]] static PictureReads *of(TarvockModel *model);

    // Makes the picture that `reading` gives the draft's own icon when it
    // lands, if the same draft is still open; a read that gives none changes
    // nothing, or, when told, has the problem line say so. The future
    // finishes once the read has landed or was dropped.
    QFuture<void> give(const QFuture<std::optional<QByteArray>> &reading, NoPicture noPicture);
    // Drops every read still under way.
    void dropUnderWay();

private:
    struct Read
    {
        QFuture<std::optional<QByteArray>> reading;
        QString draftId;
        NoPicture noPicture;
        std::shared_ptr<QPromise<void>> settled;
    };

    explicit PictureReads(TarvockModel *model);
    void land();

    TarvockModel *m_model;
    QList<Read> m_underWay; // in the order given
};

} // namespace Tarvock
