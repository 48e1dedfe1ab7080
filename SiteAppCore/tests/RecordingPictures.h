#pragma once

#include <QByteArray>
#include <QList>

class QThread;

// Picture files of a format only the tests read. Reading one notes each
// frame read and the thread that read it, so a test can tell how much
// decoding a piece of code did, and where.
namespace SiteAppCore::RecordingPictures {

// A file of `frames` opaque frames, each side by side pixels.
[[nodiscard]] QByteArray file(int side, int frames = 1);

// The frames read since the last forget(), and the threads that read them.
[[nodiscard]] int framesRead();
[[nodiscard]] QList<QThread *> readers();
void forget();

} // namespace SiteAppCore::RecordingPictures
