/*
 * Checks that AnchorWindow centres itself on the rectangle given to place, or on the primary
 * screen's available area when that rectangle is empty, and stays on top. It must also emit
 * cancelled once for a click on its cancel button and once more for Escape.
 */
#include "HarbrixUI/controls/PillButton.h"
#include "Tarvock/agent/AnchorWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;

TEST(AnchorWindow, StandsInItsRectangleAndCancels)
{
    AnchorWindow window;
    window.place(QRectF(100, 200, 600, 400));
    // Centres are compared within two pixels to allow for rounding between the rectangle and the
    // window's integer geometry.
    EXPECT_LE((window.geometry().center() - QRect(100, 200, 600, 400).center()).manhattanLength(), 2);
    window.place({});
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((window.geometry().center() - middle).manhattanLength(), 2);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy cancelled(&window, &AnchorWindow::cancelled);
    QTest::mouseClick(window.cancelButton(), Qt::LeftButton, {}, window.cancelButton()->rect().center());
    EXPECT_EQ(cancelled.size(), 1);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(cancelled.size(), 2);
}
