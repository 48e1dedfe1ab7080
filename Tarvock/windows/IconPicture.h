#pragma once

#include "Tarvock/windows/PictureReads.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace Tarvock {
class TarvockModel;
}

namespace Tarvock::IconPicture {

// A picture file larger than this is not read: it would hold up the form
// and the icon maker for no better icon.
inline constexpr qint64 largestFile = 32 * 1024 * 1024;

// The whole file at `path`, unchanged, when it can be read, is no larger
// than largestFile and its bytes decode to an image within the icon maker's
// allocation and frame limits; nothing otherwise. Safe on any thread.
[[nodiscard]] std::optional<QByteArray> read(const QString &path);

// read() off the GUI thread; a local-file address only, anything else gives
// nothing at once.
[[nodiscard]] QFuture<std::optional<QByteArray>> readLater(const QUrl &file);

using NoPicture = PictureReads::NoPicture;

// Makes the picture that `reading` gives the draft's own icon, when it gives
// one and the same draft is still open; otherwise nothing changes, or, when
// told, the problem line says it is no picture. Pictures land in the order
// they were given, however long each takes to read, so the one chosen last
// wins. The future finishes once that is settled.
QFuture<void> giveTo(TarvockModel *model, const QFuture<std::optional<QByteArray>> &reading,
                     NoPicture noPicture = NoPicture::ignored);
// giveTo() of the picture read later from `file`.
QFuture<void> giveTo(TarvockModel *model, const QUrl &file, NoPicture noPicture = NoPicture::ignored);

// Goes back to the site's icon; pictures still being read no longer count.
void useSiteIcon(TarvockModel *model);

// Asks the open panel of `from`'s environment for one picture file, with
// the message that it becomes the app's icon, starting in the user's
// pictures folder (home without one). Nothing when the user cancels.
[[nodiscard]] std::optional<QUrl> choose(const QWidget *from);

} // namespace Tarvock::IconPicture
