#pragma once

#include <QApplication>
#include <QImage>
#include <QList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <string>

// The stops of a window's Tab cycle, from `start` round to it again, each
// with the window's picture while it had the focus. Tab is typed into the
// window as a person types it.
struct TabCycle
{
    QList<QWidget *> stops;
    QList<QImage> shots;
    bool closed = false; // Tab came back to the start

    static TabCycle walk(QWidget *window, QWidget *start, int most = 40)
    {
        TabCycle cycle;
        start->setFocus(Qt::TabFocusReason);
        cycle.stops.append(start);
        cycle.shots.append(window->grab().toImage());
        for (int step = 0; step < most; ++step) {
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (now == start) {
                cycle.closed = true;
                break;
            }
            cycle.stops.append(now);
            cycle.shots.append(window->grab().toImage());
        }
        return cycle;
    }

    // The part of a picture of `widget`'s window around it, room for a focus ring included.
    static QImage around(const QImage &window, const QWidget *widget)
    {
        const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
        return window.copy(area.adjusted(-4, -4, 4, 4).intersected(window.rect()));
    }

    // The stops that look the same with the focus as in `plain`, a picture
    // of the window with none of them focused, named one after the other.
    [[nodiscard]] std::string unseen(const QImage &plain) const
    {
        QStringList names;
        for (qsizetype at = 0; at < stops.size(); ++at) {
            const QWidget *stop = stops.at(at);
            if (around(shots.at(at), stop) == around(plain, stop)) {
                names.append(QStringLiteral("stop %1, a %2 \"%3\"")
                                 .arg(at)
                                 .arg(QLatin1String(stop->metaObject()->className()), stop->accessibleName()));
            }
        }
        return names.join(QStringLiteral("; ")).toStdString();
    }
};
