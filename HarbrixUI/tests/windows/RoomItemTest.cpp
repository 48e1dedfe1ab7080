#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/windows/RoomItem.h"

#include "KitStage.h"

#include <QBoxLayout>
#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace HarbrixUI;

TEST(RoomItem, AHolderWithRoomKeepsItsPlaceAndItsButtonGlowsWhole)
{
    // A prominent button at the end of a holder without margins, as in a
    // window's footer; the same holder laid out plainly and with room.
    QImage images[2];
    QRect buttons[2];
    QRect holders[2];
    for (const bool room : {false, true}) {
        KitStage stage(Appearance::dark, {320, 140});
        auto *frame = stage.place(new QWidget, QRect(0, 0, 320, 140));
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(24, 24, 24, 24);
        column->addStretch();
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        auto *button = new PillButton(QStringLiteral("Make App"), {.prominent = true, .large = false});
        row->addWidget(button);
        if (room)
            addWithRoom(column, holder, QMargins(16, 16, 16, 16));
        else
            column->addWidget(holder);
        // The holder shows on the next turn of the event loop, then lays out.
        QCoreApplication::processEvents();
        column->activate();
        buttons[room] = QRect(button->mapTo(&stage.root, QPoint()), button->size());
        holders[room] = column->itemAt(1)->geometry();
        images[room] = stage.render();
    }
    EXPECT_EQ(buttons[0], buttons[1]);
    EXPECT_EQ(holders[0], holders[1]);
    const QRect &button = buttons[1];
    const QPoint around[] = {{button.center().x(), button.top() - 3},
                             {button.center().x(), button.bottom() + 5},
                             {button.right() + 4, button.center().y()}};
    for (const QPoint &point : around)
        EXPECT_NE(images[0].pixel(point), images[1].pixel(point)) << point.x() << "," << point.y();
}

TEST(RoomItem, LaidOutWithRoomAgainAWidgetKeepsOneRoom)
{
    // A widget moved into a layout built anew, as a tab rebuilds its body
    // around the app's own content.
    KitStage stage;
    auto *kept = new QWidget;
    kept->setContentsMargins(1, 2, 3, 4);
    for (int build = 0; build < 3; ++build) {
        auto *body = stage.place(new QWidget, QRect(0, 0, 200, 100));
        addWithRoom(new QVBoxLayout(body), kept, QMargins(15, 12, 15, 18));
        EXPECT_EQ(kept->contentsMargins(), QMargins(16, 14, 18, 22)) << build;
    }
}

TEST(RoomItem, AnAlignedWidgetWithRoomKeepsThePlaceOfAPlainOne)
{
    // A holder centred in a row taller than it, as a settings row centres
    // the controls at its trailing edge; laid out plainly and with room.
    QRect holders[2];
    QRect buttons[2];
    for (const bool room : {false, true}) {
        KitStage stage;
        auto *frame = stage.place(new QWidget, QRect(0, 0, 320, 61));
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(12, 12, 12, 12);
        row->addStretch();
        auto *holder = new QWidget;
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto *button = new PillButton(QStringLiteral("Choose Folder"));
        line->addWidget(button);
        if (room)
            addWithRoom(row, holder, QMargins(12, 12, 12, 12));
        else
            row->addWidget(holder);
        row->setAlignment(holder, Qt::AlignVCenter);
        QCoreApplication::processEvents();
        row->activate();
        holders[room] = row->itemAt(1)->geometry();
        buttons[room] = QRect(button->mapTo(frame, QPoint()), button->size());
    }
    EXPECT_EQ(holders[0], holders[1]);
    EXPECT_EQ(buttons[0], buttons[1]);
}
