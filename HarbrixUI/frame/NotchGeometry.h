#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace HarbrixUI {

// Where the camera housing sits at the top of a display. Screen coordinates
// are Qt's global ones: origin at the top-left, y growing downwards, so the
// notch hangs from a display's top edge.
struct NotchGeometry
{
    // What measuring needs of one display. The menu-bar strips beside a
    // camera housing are known only where the system reports them.
    struct Display
    {
        QRectF frame;
        double safeAreaTop = 0;
        std::optional<QRectF> auxiliaryTopLeft;
        std::optional<QRectF> auxiliaryTopRight;
    };

    QRectF screen;
    double centerX = 0;
    QSizeF notch;
    bool hasNotch = false;

    // The displays now: no display here reports a camera housing, so this
    // is the main display's fallback area.
    [[nodiscard]] static NotchGeometry current();
    // The first display with a top inset, or the main display's fallback.
    // statusBarHeight is how high the fallback area is.
    [[nodiscard]] static NotchGeometry measure(const QList<Display> &displays, const std::optional<QRectF> &main,
                                               double statusBarHeight);

    [[nodiscard]] QRectF notchFrame() const;
    // A rectangle of the size centred on the notch, hanging from the top edge.
    [[nodiscard]] QRectF hangingFrame(const QSizeF &size) const;

    bool operator==(const NotchGeometry &) const = default;
};

} // namespace HarbrixUI
