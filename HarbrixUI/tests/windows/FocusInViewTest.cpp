#include "HarbrixUI/windows/FocusInView.h"

#include "KitStage.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// A scroll area of fields far taller than it shows.
struct Fields
{
    Fields()
        : stage(Appearance::light, {300, 200})
    {
        area = stage.place(new QScrollArea, QRect(0, 0, 300, 200));
        area->setWidgetResizable(true);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        for (int at = 0; at < 12; ++at) {
            auto *field = new QLineEdit;
            field->setFixedHeight(40);
            column->addWidget(field);
            fields.append(field);
        }
        area->setWidget(page);
        keeper = FocusInView::keep(area);
        stage.activate();
    }

    [[nodiscard]] bool inView(const QWidget *field) const
    {
        const QWidget *viewport = area->viewport();
        return viewport->rect().contains(QRect(field->mapTo(viewport, QPoint()), field->size()));
    }

    KitStage stage;
    QScrollArea *area;
    QList<QLineEdit *> fields;
    FocusInView *keeper;
};

} // namespace

// However a control takes the focus, it comes into view whole; the area
// itself is no stop of the Tab cycle.
TEST(FocusInView, AControlThatTakesTheFocusComesIntoView)
{
    const struct
    {
        const char *name;
        Qt::FocusReason reason;
    } cases[] = {{"by Tab", Qt::TabFocusReason}, {"by the program", Qt::OtherFocusReason}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fields t;
        QLineEdit *last = t.fields.last();
        ASSERT_FALSE(t.inView(last));
        last->setFocus(c.reason);
        EXPECT_TRUE(t.inView(last));
        EXPECT_EQ(t.area->focusPolicy(), Qt::NoFocus);
    }
}

// A key pressed on a focused control scrolled out of view brings it back
// and changes nothing; Tab still moves on.
TEST(FocusInView, NoKeyChangesAControlOutOfView)
{
    Fields t;
    QLineEdit *first = t.fields.first();
    first->setFocus(Qt::TabFocusReason);
    t.area->verticalScrollBar()->setValue(t.area->verticalScrollBar()->maximum());
    ASSERT_FALSE(t.inView(first));
    QTest::keyClick(t.stage.root.windowHandle(), Qt::Key_A);
    EXPECT_TRUE(t.inView(first));
    EXPECT_EQ(first->text(), QString());
    QTest::keyClick(t.stage.root.windowHandle(), Qt::Key_A);
    EXPECT_EQ(first->text(), QStringLiteral("a")) << "once in view, keys reach it";

    t.area->verticalScrollBar()->setValue(t.area->verticalScrollBar()->maximum());
    QTest::keyClick(t.stage.root.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), t.fields.at(1));
    EXPECT_TRUE(t.inView(t.fields.at(1)));
}

// Scrolled to show something else, the area brings the focus back on asking.
TEST(FocusInView, ShowFocusBringsTheFocusedControlBack)
{
    Fields t;
    QLineEdit *third = t.fields.at(2);
    third->setFocus(Qt::OtherFocusReason);
    t.area->ensureWidgetVisible(t.fields.last());
    ASSERT_FALSE(t.inView(third));
    t.keeper->showFocus();
    EXPECT_TRUE(t.inView(third));
}
