#pragma once

#include <QByteArray>
#include <QList>

namespace SiteAppCore::TestImages {

// A PNG file of a square, opaque picture.
QByteArray png(int side);

// A PNG file of a blank one-bit picture: small, however large the picture.
QByteArray monochromePng(int width, int height);

// An ICO file holding one square picture per side, in that order.
QByteArray ico(const QList<int> &sides);

// An ICO file whose entries hold these PNG files, in that order; equal files
// are stored once and shared by their entries.
QByteArray icoOfPngs(const QList<QByteArray> &pngs);

} // namespace SiteAppCore::TestImages
