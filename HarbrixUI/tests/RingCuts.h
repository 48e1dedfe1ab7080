#pragma once

#include "HarbrixUI/look/Accent.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <cstdlib>
#include <utility>

// The sides of `control` where the ring it draws for the focus does not show
// in `image`, a picture of `window`: there the pixel in the middle of the
// ring's stroke, 3 points out from the middle of the side, is not of the
// ring's colour.
inline QStringList ringCuts(const QImage &image, const QWidget *window, const QWidget *control)
{
    const QRect rect(control->mapTo(window, QPoint()), control->size());
    const QColor ring = HarbrixUI::accentOf(control).top.resolve(control);
    const std::pair<const char *, QPoint> sides[] = {{"above", {rect.center().x(), rect.top() - 3}},
                                                     {"below", {rect.center().x(), rect.bottom() + 3}},
                                                     {"right", {rect.right() + 3, rect.center().y()}}};
    QStringList cuts;
    for (const auto &[side, at] : sides) {
        const QRgb pixel = image.pixel(at);
        const int off = std::abs(qRed(pixel) - ring.red()) + std::abs(qGreen(pixel) - ring.green())
            + std::abs(qBlue(pixel) - ring.blue());
        if (off > 24)
            cuts.append(QString::fromLatin1(side));
    }
    return cuts;
}
