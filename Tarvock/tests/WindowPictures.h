#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdlib>

namespace Tarvock::Testing {

// How far apart two pixels are, summed over red, green and blue.
inline int pixelsApart(QRgb p, QRgb q)
{
    return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
}

// How many pixels of `area` differ between two pictures of one window.
inline qint64 pixelsChanged(const QImage &a, const QImage &b, const QRect &area)
{
    if (a.isNull() || a.size() != b.size())
        return area.width() * qint64(area.height());
    const QRect inside = area.intersected(a.rect());
    qint64 apart = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (pixelsApart(a.pixel(x, y), b.pixel(x, y)) > 48)
                ++apart;
        }
    }
    return apart;
}

// Two pictures of one window show the same page: equal sizes, and hardly a
// pixel apart (the backdrop's light and a chip under the pointer may differ).
inline bool samePage(const QImage &a, const QImage &b)
{
    return !a.isNull() && a.size() == b.size() && pixelsChanged(a, b, a.rect()) * 100 < qint64(a.width()) * a.height();
}

// Where a picture of the main window shows an accent-filled button in
// `area`, its lower half unless told, as the notice's OK is; a null point
// where there is none.
inline QPoint accentButton(const QImage &window, QRect area = {})
{
    if (area.isNull())
        area = QRect(0, window.height() / 2, window.width(), window.height() - window.height() / 2);
    // The Tarvock accent's fills, light and dark.
    const QRgb fills[] = {0x96652A, 0x7D5220, 0xF1D3AB, 0xD9B383};
    qint64 count = 0;
    QPoint sum;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = window.pixel(x, y);
            for (const QRgb fill : fills) {
                if (pixelsApart(p, fill) < 30) {
                    ++count;
                    sum += QPoint(x, y);
                    break;
                }
            }
        }
    }
    // A pill button fills some hundreds of pixels.
    return count < 200 ? QPoint() : sum / count;
}

} // namespace Tarvock::Testing
