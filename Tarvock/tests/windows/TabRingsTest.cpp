// Wherever Tab goes on a screen, card, sheet or window of the application,
// the control it reaches shows that it has the focus, light and dark.
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/tests/TestAnimationDriver.h"
#include "Tarvock/windows/GalleryCell.h"
#include "Tarvock/windows/GalleryGrid.h"

#include "Scenes.h"
#include "WindowPictures.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;

namespace {

// Room around a stop for the ring its holder draws: a code box's lies 11
// points beside its editor and 8 above and below.
constexpr int ringRoom = 14;

// A control that shows a caret or a selection of its own while focused.
bool entersText(const QWidget *stop)
{
    return qobject_cast<const QLineEdit *>(stop) || qobject_cast<const QPlainTextEdit *>(stop)
        || qobject_cast<const QTextEdit *>(stop);
}

// What shows the stop's focus: the gallery's sheet shows it on its
// focused cell, any other control on or around itself.
const QWidget *shownBy(const QWidget *stop)
{
    for (const QWidget *up = stop->parentWidget(); up; up = up->parentWidget()) {
        const auto *grid = qobject_cast<const GalleryGrid *>(up);
        if (grid && grid->sheet() == stop && grid->focused())
            return grid->cellFor(*grid->focused());
    }
    return stop;
}

// A picture of `window` around `place` once every movement has come to
// rest, with `entry`'s own rectangle blacked out when there is one.
QImage around(TestAnimationDriver &clock, QWidget *window, const QWidget *place, const QWidget *entry,
              HarbrixUI::Appearance appearance)
{
    HarbrixUI::setAppearance(window, appearance);
    clock.advance(1000);
    QCoreApplication::processEvents();
    const QRect area = QRect(place->mapTo(window, QPoint()), place->size())
                           .adjusted(-ringRoom, -ringRoom, ringRoom, ringRoom)
                           .intersected(window->rect());
    QImage picture = window->grab(area).toImage();
    if (entry) {
        QPainter painter(&picture);
        painter.fillRect(QRect(entry->mapTo(window, QPoint()) - area.topLeft(), entry->size()), Qt::black);
    }
    return picture;
}

constexpr HarbrixUI::Appearance appearances[] = {HarbrixUI::Appearance::light, HarbrixUI::Appearance::dark};

const char *nameOf(HarbrixUI::Appearance appearance)
{
    return appearance == HarbrixUI::Appearance::dark ? "dark" : "light";
}

} // namespace

// Every stop of every scene, reached by Tab as a person reaches it, looks
// otherwise with the focus than without: for a text entry, around the
// entry, whose caret and selection do not count.
TEST(TabRings, EveryStopTabReachesShowsItHasTheFocus)
{
    for (const Scene &scene : scenes()) {
        SCOPED_TRACE(scene.name);
        QStringList seen;
        {
            Stage stage;
            const Opened opened = scene.open(stage);
            ASSERT_NE(opened.start, nullptr);
            for (QWidget *stop : tabStops(opened.window, opened.start))
                seen.append(describe(stop));
        }
        ASSERT_GT(seen.size(), 1) << "Tab went nowhere";
        for (qsizetype at = 0; at < seen.size(); ++at) {
            SCOPED_TRACE(seen.at(at).toStdString());
            TestAnimationDriver clock;
            Stage stage;
            const Opened opened = scene.open(stage);
            ASSERT_NE(opened.start, nullptr);
            clock.advance(1000);
            // Round the whole cycle to the start, so that Tab brings it too.
            opened.start->setFocus(Qt::TabFocusReason);
            for (qsizetype step = 0; step < (at == 0 ? seen.size() : at); ++step)
                QTest::keyClick(opened.window->windowHandle(), Qt::Key_Tab);
            QWidget *stop = QApplication::focusWidget();
            ASSERT_EQ(describe(stop), seen.at(at)) << "Tab went elsewhere this time";

            const QWidget *place = shownBy(stop);
            const QWidget *entry = entersText(stop) ? stop : nullptr;
            QList<QImage> focused;
            for (const HarbrixUI::Appearance appearance : appearances)
                focused.append(around(clock, opened.window, place, entry, appearance));
            stop->clearFocus();
            for (qsizetype one = 0; one < qsizetype(std::size(appearances)); ++one) {
                const QImage plain = around(clock, opened.window, place, entry, appearances[one]);
                EXPECT_GT(pixelsChanged(focused.at(one), plain, plain.rect()), 12)
                    << "it looks the same with the focus, " << nameOf(appearances[one]);
            }
        }
    }
}
