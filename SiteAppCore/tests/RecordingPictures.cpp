// Built into the test executable as a static image plugin.
#define QT_STATICPLUGIN

#include "RecordingPictures.h"

#include <QDataStream>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QIODevice>
#include <QMutex>
#include <QThread>
#include <QtPlugin>

namespace SiteAppCore::RecordingPictures {

namespace {

// Every test picture starts with this marker, followed by the side and the frame count as two
// big-endian 32-bit integers, which is the layout file() writes and readHeader() expects.
const QByteArray magic = QByteArrayLiteral("RECPICT1");

struct Record
{
    QMutex lock;
    QList<QThread *> readers;
};

Record &record()
{
    // One process-wide record, built on first use and shared by every handler and the query
    // functions; its mutex guards the reader list because decoding may run on any thread.
    static Record shared;
    return shared;
}

// The header after the magic: side and frame count.
bool readHeader(QIODevice *device, qint32 *side, qint32 *frames)
{
    if (!device)
        return false;
    // peek leaves the device position untouched, so canRead, imageCount and read can each check
    // the header again without consuming it. A file shorter than the marker plus eight bytes, or
    // with a zero or negative side or frame count, is rejected.
    const QByteArray head = device->peek(magic.size() + 8);
    if (!head.startsWith(magic) || head.size() < magic.size() + 8)
        return false;
    QDataStream stream(head.mid(magic.size()));
    stream >> *side >> *frames;
    return *side > 0 && *frames > 0;
}

class Handler final : public QImageIOHandler
{
public:
    bool canRead() const override
    {
        qint32 side = 0, frames = 0;
        // m_next counts the frames already handed out; once it reaches the frame count, nothing is
        // left to read.
        return readHeader(device(), &side, &frames) && m_next < frames;
    }

    bool read(QImage *image) override
    {
        qint32 side = 0, frames = 0;
        if (!readHeader(device(), &side, &frames) || m_next >= frames)
            return false;
        {
            const QMutexLocker locker(&record().lock);
            // A frame counts as read only here, after the header checks pass, and framesRead() is
            // just the length of this list, so there is one entry per frame.
            record().readers.append(QThread::currentThread());
        }
        // One bit a pixel: large frames stay cheap to make.
        QImage frame(side, side, QImage::Format_Mono);
        frame.setColorTable({qRgb(200, 80, 40), qRgb(255, 255, 255)});
        // Filling with colour index 0 gives every pixel the first colour-table entry.
        frame.fill(0);
        *image = frame;
        ++m_next;
        return true;
    }

    int imageCount() const override
    {
        qint32 side = 0, frames = 0;
        return readHeader(device(), &side, &frames) ? frames : 0;
    }

    bool jumpToImage(int number) override
    {
        // imageCount() reads the header again; a device without a valid header has zero images, so
        // every jump fails.
        if (number < 0 || number >= imageCount())
            return false;
        m_next = number;
        return true;
    }

    bool jumpToNextImage() override { return jumpToImage(m_next + 1); }
    int currentImageNumber() const override { return m_next; }

private:
    int m_next = 0;
};

} // namespace

QByteArray file(int side, int frames)
{
    QByteArray data = magic;
    QDataStream stream(&data, QIODevice::Append);
    stream << qint32(side) << qint32(frames);
    return data;
}

int framesRead()
{
    const QMutexLocker locker(&record().lock);
    return int(record().readers.size());
}

QList<QThread *> readers()
{
    const QMutexLocker locker(&record().lock);
    return record().readers;
}

void forget()
{
    const QMutexLocker locker(&record().lock);
    record().readers.clear();
}

} // namespace SiteAppCore::RecordingPictures

class RecordingPicturePlugin final : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "RecordingPictures.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override
    {
        // Claims the format when it is asked for by name or, when no format is given, when the
        // device's header checks out, which lets Qt choose this plugin from the content alone.
        if (format == "recordingpicture")
            return CanRead;
        qint32 side = 0, frames = 0;
        if (format.isEmpty() && SiteAppCore::RecordingPictures::readHeader(device, &side, &frames))
            return CanRead;
        return {};
    }

    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        // The handler is made for any device, and its canRead and read then refuse devices whose
        // header does not check out.
        auto *handler = new SiteAppCore::RecordingPictures::Handler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

// Registers the plugin statically; QT_STATICPLUGIN at the top of the file makes the plugin macros
// build it that way.
Q_IMPORT_PLUGIN(RecordingPicturePlugin)

#include "RecordingPictures.moc"
