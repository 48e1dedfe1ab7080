#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QList>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <string>

// The stops of a window's Tab cycle, from `start` round to it again, each
// with the window's picture and its place in the window while it had the
// focus. Tab, or Shift+Tab, is typed into the window as a person types it.
struct TabCycle
{
    QList<QWidget *> stops;
    QList<QImage> shots;
    QList<QRect> places;
    QList<bool> whole; // the stop was wholly in view while it had the focus
    bool closed = false; // Tab came back to the start

    static TabCycle walk(QWidget *window, QWidget *start, int most = 40, bool back = false)
    {
        TabCycle cycle;
        start->setFocus(Qt::TabFocusReason);
        cycle.note(window, start);
        for (int step = 0; step < most; ++step) {
            if (back)
                QTest::keyClick(window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (now == start) {
                cycle.closed = true;
                break;
            }
            cycle.note(window, now);
        }
        return cycle;
    }

    void note(QWidget *window, QWidget *stop)
    {
        const QImage shot = window->grab().toImage();
        stops.append(stop);
        shots.append(shot);
        places.append(QRect(stop->mapTo(window, QPoint(0, 0)), stop->size()));
        whole.append(inView(stop));
    }

    // Whether every scroll view around `stop` shows it whole.
    static bool inView(const QWidget *stop)
    {
        for (const QWidget *inside = stop; inside && !inside->isWindow(); inside = inside->parentWidget()) {
            const auto *area = qobject_cast<const QAbstractScrollArea *>(inside->parentWidget());
            if (!area || inside != area->viewport())
                continue;
            const QRect shown(stop->mapTo(inside, QPoint(0, 0)), stop->size());
            if (!inside->rect().contains(shown))
                return false;
        }
        return true;
    }

    // The stops that were partly or wholly out of view while they had the focus.
    [[nodiscard]] std::string hidden() const
    {
        QStringList names;
        for (qsizetype at = 0; at < stops.size(); ++at) {
            if (!whole.at(at))
                names.append(nameOf(at));
        }
        return names.join(QStringLiteral("; ")).toStdString();
    }

    [[nodiscard]] QString nameOf(qsizetype at) const
    {
        const QWidget *stop = stops.at(at);
        const auto *button = qobject_cast<const QAbstractButton *>(stop);
        const QString name = stop->accessibleName().isEmpty() && button ? button->text() : stop->accessibleName();
        return QStringLiteral("stop %1, a %2 \"%3\"")
            .arg(at)
            .arg(QLatin1String(stop->metaObject()->className()), name);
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
            if (around(shots.at(at), stops.at(at)) == around(plain, stops.at(at)))
                names.append(nameOf(at));
        }
        return names.join(QStringLiteral("; ")).toStdString();
    }
};
