#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

namespace SiteAppCore {

class IconChoice;

// Draws a made app's icon from the icon choice: a site picture or the user's
// own on a rounded plate of its edge colour, or a letter on a plate of a
// colour that follows from a seed. Pure functions, safe on any thread; every
// failure gives an absent value.
namespace IconMaker {

// The icns file: the icon at 16 to 512 points, once and twice each.
[[nodiscard]] std::optional<QByteArray> icns(const IconChoice &choice);

// The icon, 1024 by 1024 pixels.
[[nodiscard]] std::optional<QImage> image(const IconChoice &choice);

// The icon redrawn at side by side pixels.
[[nodiscard]] std::optional<QImage> scaledImage(const IconChoice &choice, int side);

// One of the eight letter colours as 0xRRGGBB.
[[nodiscard]] quint32 letterColor(const QString &seed);

// The steps, open to tests.

// The pixels of the frames one picture file may have decoded: as many as
// the largest single frame allowed (128 MB at four bytes each).
inline constexpr qint64 pixelBudget = 32 * 1024 * 1024;

// The widest image held in the data (the first of equally wide ones) among
// its first frames: reading stops once they add up to pixelBudget.
[[nodiscard]] std::optional<QImage> largestFrame(const QByteArray &data);

struct Box
{
    QRect rect;        // in the image's pixels
    bool mostlyOpaque; // at least three quarters of the box's border is opaque

    bool operator==(const Box &) const = default;
};

// The visible part of a picture; absent when nothing is visible, or when an
// opaque picture has no margin worth cropping.
[[nodiscard]] std::optional<Box> visibleBox(const QImage &image);

// The average colour of a picture's opaque edge as 0xRRGGBB; white when
// less than half of its edge is opaque.
[[nodiscard]] quint32 plateColor(const QImage &image);

// The picture in the data on its plate; small pictures sit at half size.
[[nodiscard]] std::optional<QImage> plate(const QByteArray &data, bool small);

// Fills the plate of a 1024 canvas with the colour and centres the
// letter's ink on it in white.
void drawLetter(QImage &canvas, quint32 color, const QString &letter);

} // namespace IconMaker
} // namespace SiteAppCore
