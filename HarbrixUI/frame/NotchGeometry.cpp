/*
 * Finds where the camera housing sits. measure scans the displays for the first one reporting a
 * top inset and derives the housing from the strips left and right of it; otherwise it falls back
 * to a narrow area at the top centre of the main display. current passes Qt's screens with no
 * inset, so it always takes the fallback, using the primary screen's top panel height when there
 * is one.
 */
#include "HarbrixUI/frame/NotchGeometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace HarbrixUI {

namespace {

constexpr double fallbackWidth = 24;
constexpr double defaultStatusBarHeight = 24;

} // namespace

NotchGeometry NotchGeometry::current()
{
    QList<Display> displays;
    for (const QScreen *screen : QGuiApplication::screens())
        displays.append({QRectF(screen->geometry()), 0, std::nullopt, std::nullopt});
    std::optional<QRectF> main;
    double statusBar = defaultStatusBarHeight;
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        main = QRectF(primary->geometry());
        // A desktop's top panel keeps the available area below it.
        const double panel = primary->availableGeometry().top() - primary->geometry().top();
        if (panel > 0)
            statusBar = panel;
    }
    return measure(displays, main, statusBar);
}

NotchGeometry NotchGeometry::measure(const QList<Display> &displays, const std::optional<QRectF> &main,
                                     double statusBarHeight)
{
    for (const Display &display : displays) {
        if (display.safeAreaTop <= 0)
            continue;
        // A display with an inset but no strips ends the search, so later displays are not tried
        // and the fallback is used.
        if (!display.auxiliaryTopLeft || !display.auxiliaryTopRight)
            break;
        const double width = display.frame.width() - display.auxiliaryTopLeft->width()
                             - display.auxiliaryTopRight->width();
        // E.g. a frame 1512 wide at x 0 with strips 660 and 662 wide: the housing is 190 wide,
        // centred at 0 + 660 + 95 = 755.
        const double centre = display.frame.left() + display.auxiliaryTopLeft->width() + width / 2;
        return {display.frame, centre, QSizeF(width, display.safeAreaTop), true};
    }
    const QRectF screen = main.value_or(QRectF(0, 0, 1440, 900));
    return {screen, screen.center().x(), QSizeF(fallbackWidth, statusBarHeight), false};
}

QRectF NotchGeometry::notchFrame() const
{
    return hangingFrame(notch);
}

QRectF NotchGeometry::hangingFrame(const QSizeF &size) const
{
    return QRectF(centerX - size.width() / 2, screen.top(), size.width(), size.height());
}

} // namespace HarbrixUI
