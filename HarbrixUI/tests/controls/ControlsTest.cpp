/*
 * Checks the kit's controls and surfaces by geometry, rendered pixels, motion and accessibility.
 * It covers GlowSwitch, the capsule buttons PillButton and DangerButton, card shadows, glows, the
 * window backdrop, SectionLabel and DangerIconLabel. Many tests place a widget on a Stage, a shown
 * Backdrop in one appearance, render it, and compare pixels with distance. They compare either
 * against a render made before the widget existed or against a resolved token colour. Motion tests
 * make a TestAnimationDriver, so springs and eases advance only when the test steps them.
 */
#include "HarbrixUI/controls/DangerButton.h"
#include "HarbrixUI/controls/DangerIconLabel.h"
#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Glow.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/SectionLabel.h"

#include "TestAnimationDriver.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace HarbrixUI;

namespace {

// A shown window of the kit's look in one appearance, for widgets to sit on.
struct Stage
{
    // The appearance is set on the root before it is shown, so the backdrop and everything on it
    // are painted in that appearance from the first render.
    explicit Stage(Appearance appearance, QSize size = {300, 120})
    {
        setAppearance(&root, appearance);
        root.resize(size);
        root.show();
    }

    // Paints the root and its visible children into an image the root's size, so pixels are read
    // at the root's coordinates.
    QImage render()
    {
        QImage image(root.size(), QImage::Format_ARGB32_Premultiplied);
        root.render(&image);
        return image;
    }

    Backdrop root;
};

// The deleter does nothing, because Qt's accessibility cache owns the interfaces it hands out. The
// unique_ptr only gives a scoped handle and must never free one.
std::unique_ptr<QAccessibleInterface, void (*)(QAccessibleInterface *)> accessible(QWidget *widget)
{
    return {QAccessible::queryAccessibleInterface(widget), [](QAccessibleInterface *) {}};
}

// Sums the absolute differences of red, green and blue and ignores alpha: 0 for equal colours, at
// most 765. For example, white against (240, 250, 255) gives 15 + 5 + 0 = 20.
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

} // namespace

TEST(GlowSwitch, BareSwitchIs38By22)
{
    GlowSwitch bare(QStringLiteral("Open at login"));
    bare.setLabelsHidden(true);
    // With labels hidden, only the 38 by 22 track is left, and it fills the widget.
    EXPECT_EQ(bare.sizeHint(), QSize(38, 22));
    bare.resize(bare.sizeHint());
    EXPECT_EQ(bare.track(), QRectF(0, 0, 38, 22));

    GlowSwitch labelled(QStringLiteral("Open at login"));
    labelled.resize(240, 30);
    // With a label, the track sits at the right edge and is centred in height: 240 − 38 = 202
    // across and (30 − 22) / 2 = 4 down.
    EXPECT_EQ(labelled.track(), QRectF(202, 4, 38, 22));
    const qreal labelWidth = QFontMetricsF(Font::body13()).horizontalAdvance(QStringLiteral("Open at login"));
    // The hint holds at least the label text, an 8-point gap and the 38-point track.
    EXPECT_GE(labelled.sizeHint().width(), labelWidth + 38 + 8);
}

TEST(GlowSwitch, KnobSitsLeftWhenOffAndRightWhenOn)
{
    Stage stage(Appearance::light);
    auto *toggle = new GlowSwitch(QStringLiteral("Wi-Fi"), &stage.root);
    toggle->setLabelsHidden(true);
    toggle->setGeometry(10, 10, 38, 22);
    toggle->show();
    // Knob centres are 11 in from the track's left when off and 27 (38 − 11) in when on, both at
    // half height 11. Both are shifted by the widget's place at (10, 10).
    const QPoint leftKnob(10 + 11, 10 + 11);
    const QPoint rightKnob(10 + 27, 10 + 11);

    QImage image = stage.render();
    EXPECT_EQ(image.pixel(leftKnob), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(rightKnob), qRgb(255, 255, 255));

    // No time is stepped between setChecked and the render, so the knob is expected to be at the
    // right already.
    setOffscreen(&stage.root, true);
    toggle->setChecked(true);
    image = stage.render();
    EXPECT_NE(image.pixel(leftKnob), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(rightKnob), qRgb(255, 255, 255));
}

TEST(GlowSwitch, ClicksOnTheLabelAndTheGapToggleIt)
{
    Stage stage(Appearance::dark, {400, 60});
    auto *toggle = new GlowSwitch(QStringLiteral("Open at login"), &stage.root);
    toggle->setGeometry(0, 0, 300, 30);
    toggle->show();
    QSignalSpy toggled(toggle, &QAbstractButton::toggled);
    // Points on the label, in the gap and on the track each toggle it; three clicks from off leave
    // it on.
    for (const QPoint at : {QPoint(5, 15), QPoint(200, 15), QPoint(280, 15)})
        QTest::mouseClick(toggle, Qt::LeftButton, {}, at);
    EXPECT_EQ(toggled.count(), 3);
    EXPECT_TRUE(toggle->isChecked());
}

TEST(GlowSwitch, KnobSpringsOrEasesUnderReducedMotion)
{
    TestAnimationDriver driver;
    Stage stage(Appearance::light);
    auto *toggle = new GlowSwitch(QStringLiteral("Sync"), &stage.root);
    toggle->show();

    toggle->setChecked(true);
    driver.advance(100);
    // The expected value is the snappy motion's own curve at 0.1 s, so the check follows the
    // motion's tuning.
    const double springAt100 = Motion::snappy().progress(0.1);
    EXPECT_NEAR(toggle->onAmount(), springAt100, 0.02);
    driver.advanceSeconds(Motion::snappy().duration());
    EXPECT_EQ(toggle->onAmount(), 1);

    reduceMotion(&stage.root, true);
    toggle->setChecked(false);
    // Under reduced motion the knob is halfway back at 75 ms and fully off by 155 ms.
    driver.advance(75);
    EXPECT_NEAR(toggle->onAmount(), 0.5, 0.01);
    driver.advance(80);
    EXPECT_EQ(toggle->onAmount(), 0);
}

// A switch that cannot be turned, which Tab passes by, must not look like one
// that can: it fades, on or off, and comes back whole when enabled again.
TEST(GlowSwitch, FadesWhileItCannotBeTurned)
{
    const QRgb white = qRgb(255, 255, 255);
    // Every pair of appearance and state gets a fresh stage.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        for (const bool on : {false, true}) {
            Stage stage(appearance);
            auto *toggle = new GlowSwitch(QStringLiteral("Wi-Fi"), &stage.root);
            toggle->setLabelsHidden(true);
            toggle->setChecked(on);
            toggle->setGeometry(10, 10, 38, 22);
            toggle->show();
            const QPoint knob(on ? 10 + 27 : 10 + 11, 10 + 11);
            const std::string name = std::string(appearance == Appearance::light ? "light" : "dark") + (on ? ", on" : ", off");

            EXPECT_EQ(stage.render().pixel(knob), white) << name;
            toggle->setEnabled(false);
            // Disabled, the knob must be more than 15 away from white, in every appearance and
            // state.
            EXPECT_GT(distance(stage.render().pixel(knob), white), 15) << name;
            toggle->setEnabled(true);
            EXPECT_EQ(stage.render().pixel(knob), white) << name;
        }
    }
}

TEST(GlowSwitch, ReadsAsAToggleThatIsOnOrOff)
{
    GlowSwitch toggle(QStringLiteral("Open at login"));
    toggle.setLabelsHidden(true);
    auto face = accessible(&toggle);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::CheckBox);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Open at login"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Off"));
    EXPECT_TRUE(face->state().checkable);
    EXPECT_FALSE(face->state().checked);

    QAccessibleActionInterface *actions = face->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("On"));
    EXPECT_TRUE(face->state().checked);
}

TEST(CapsuleButton, ClicksCountInsideTheCapsuleOnly)
{
    PillButton button(QStringLiteral("Make"));
    button.setFixedSize(100, 28);
    button.show();
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // If the capsule's ends are half circles of radius 14 centred at (14, 14) and (86, 14), then
    // (1, 14) is 13 from a centre and hits. (2, 4) is √(144 + 100) ≈ 15.6 away and (97, 2) is
    // √(121 + 144) ≈ 16.3 away, so both miss. (14, 1) lies on the flat top edge and hits.
    struct Case { QPoint at; bool hits; };
    const Case cases[] = {
        {{50, 14}, true},  {{1, 14}, true},  {{98, 14}, true},  {{14, 1}, true},
        {{1, 1}, false},   {{2, 4}, false},  {{98, 26}, false}, {{97, 2}, false},
    };
    for (const Case &c : cases) {
        clicked.clear();
        QTest::mouseClick(&button, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(clicked.count(), c.hits ? 1 : 0) << c.at.x() << "," << c.at.y();
    }
}

TEST(CapsuleButton, SizesFollowTheirPadding)
{
    const QString text = QStringLiteral("Get Started");
    QFont regularFont = Font::button12();
    regularFont.setWeight(QFont::DemiBold);
    const QFontMetricsF regular(regularFont);
    const QFontMetricsF large(Font::title13());

    const QSize regularSize = PillButton(text).sizeHint();
    // Regular pills pad semibold button text by 14 on each side and 6 above and below; large ones
    // use the title font with 20 and 9. The 1.01 tolerance absorbs rounding of fractional metrics.
    EXPECT_NEAR(regularSize.width(), regular.horizontalAdvance(text) + 28, 1.01);
    EXPECT_NEAR(regularSize.height(), regular.height() + 12, 1.01);
    const QSize largeSize = PillButton(text, {.large = true}).sizeHint();
    EXPECT_NEAR(largeSize.width(), large.horizontalAdvance(text) + 40, 1.01);
    EXPECT_NEAR(largeSize.height(), large.height() + 18, 1.01);
    // DangerButton matches the regular pill's width for the same text.
    EXPECT_NEAR(DangerButton(text).sizeHint().width(), regularSize.width(), 1.01);
}

TEST(CapsuleButton, PressDimsAndShrinksUnlessMotionIsReduced)
{
    // Each case carries a maker, so every button kind goes through the same press, release and
    // disable steps.
    struct Case { const char *name; std::function<CapsuleButton *(QWidget *)> make; bool reduce; qreal scale; };
    const Case cases[] = {
        {"pill", [](QWidget *p) { return new PillButton(QStringLiteral("Go"), {}, p); }, false, 0.97},
        {"pill, reduced", [](QWidget *p) { return new PillButton(QStringLiteral("Go"), {}, p); }, true, 1},
        {"danger", [](QWidget *p) { return new DangerButton(QStringLiteral("Delete"), p); }, false, 0.97},
        {"danger, reduced", [](QWidget *p) { return new DangerButton(QStringLiteral("Delete"), p); }, true, 1},
    };
    for (const Case &c : cases) {
        TestAnimationDriver driver;
        Stage stage(Appearance::light);
        reduceMotion(&stage.root, c.reduce);
        CapsuleButton *button = c.make(&stage.root);
        button->move(20, 20);
        button->show();
        Modifiers *look = Modifiers::of(button);

        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        // At 60 ms the press is under way but not done. By 130 ms it has settled at 0.85 opacity
        // and the case's scale: 0.97, or 1 when motion is reduced.
        driver.advance(60);
        EXPECT_GT(button->pressAmount(), 0.3) << c.name;
        EXPECT_LT(button->pressAmount(), 1) << c.name;
        driver.advance(70);
        EXPECT_NEAR(look->opacity(), 0.85, 1e-9) << c.name;
        EXPECT_NEAR(look->scale().width(), c.scale, 1e-9) << c.name;

        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        // 130 ms after release, the button is back to full opacity and unit scale.
        driver.advance(130);
        EXPECT_EQ(look->opacity(), 1) << c.name;
        EXPECT_EQ(look->scale(), QSizeF(1, 1)) << c.name;

        // Disabling sets 0.4 opacity at once, with no time stepped.
        button->setEnabled(false);
        EXPECT_NEAR(look->opacity(), 0.4, 1e-9) << c.name;
    }
}

TEST(CapsuleButton, ProminentGlowGoesWhenDisabled)
{
    const auto glowBelow = [](bool enabled) {
        Stage stage(Appearance::light, {200, 80});
        setOffscreen(&stage.root, true);
        const QImage bare = stage.render();
        auto *button = new PillButton(QStringLiteral("Make App"), {.prominent = true}, &stage.root);
        button->setEnabled(enabled);
        button->setGeometry(40, 20, 100, 28);
        button->show();
        // The point is 3 below the button's bottom edge, under its middle. Enabled, the button
        // must change it by more than 6; disabled, not at all.
        const QPoint below(90, 20 + 28 + 3);
        return distance(stage.render().pixel(below), bare.pixel(below));
    };
    EXPECT_GT(glowBelow(true), 6);
    EXPECT_EQ(glowBelow(false), 0);
}

TEST(CapsuleButton, ReadsAsAButtonThatPresses)
{
    PillButton pill(QStringLiteral("Make App"), {.prominent = true});
    DangerButton danger(QStringLiteral("Move to Trash"));
    for (CapsuleButton *button : {static_cast<CapsuleButton *>(&pill), static_cast<CapsuleButton *>(&danger)}) {
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        auto face = accessible(button);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), button->text());
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicked.count(), 1);
        button->setEnabled(false);
        EXPECT_TRUE(face->state().disabled);
        EXPECT_TRUE(face->actionInterface()->actionNames().isEmpty());
    }
}

TEST(Card, ShadowShowsInTheLightAppearanceOnly)
{
    // The point 4 below the card is compared with the bare backdrop to see the shadow, and the
    // card's top edge is read for its rim.
    const auto shadeBelow = [](Appearance appearance) {
        Stage stage(appearance, {200, 120});
        const QImage bare = stage.render();
        auto *content = new QWidget(&stage.root);
        content->setGeometry(20, 20, 160, 60);
        card(content, Radius::card);
        content->show();
        const QImage image = stage.render();
        const QPoint below(100, 20 + 60 + 4);
        const QPoint rimTop(100, 20);
        return std::pair{distance(image.pixel(below), bare.pixel(below)), image.pixel(rimTop)};
    };
    const auto [lightShade, lightRim] = shadeBelow(Appearance::light);
    const auto [darkShade, darkRim] = shadeBelow(Appearance::dark);
    EXPECT_GT(lightShade, 3);
    EXPECT_EQ(darkShade, 0);
    // The rim still shows in the dark: a highlight at the top edge.
    EXPECT_GT(qGray(darkRim), qGray(Surface::windowTop().resolve(Appearance::dark).rgb()) + 10);
    EXPECT_GT(qGray(lightRim), 240);
}

TEST(Glow, ShadesAroundWhatTheWidgetDraws)
{
    // A round dot, so the glow has to follow the drawing, not the widget's rect.
    class Dot final : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        // An antialiased white ellipse with no outline that fills the rect, so its edge is a
        // circle inside the widget's square.
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(Qt::white);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(rect());
        }
    };
    // The same opaque red in both appearances, so the glow's colour is the same on either stage.
    const DynamicColor red{{0xFF0000, 1}, {0xFF0000, 1}};
    const auto around = [&](bool soft, QPoint at) {
        Stage stage(Appearance::light, {200, 200});
        const QImage bare = stage.render();
        auto *dot = new Dot(&stage.root);
        dot->setGeometry(80, 80, 40, 40);
        soft ? glowSoft(dot, red) : glow(dot, red);
        dot->show();
        return distance(stage.render().pixel(at), bare.pixel(at));
    };
    // Points 8 above and below the 40-point dot at (80, 80) catch the hard glow. (82, 82) is in
    // the widget's corner, about 5.5 outside the circle, farther out than (100, 76), which is 4
    // out. So it must get less.
    EXPECT_GT(around(false, {100, 72}), 30);
    EXPECT_GT(around(false, {100, 128}), 30);
    EXPECT_LT(around(false, {82, 82}), around(false, {100, 76}));
    // The soft glow is fainter, narrower and falls two points down.
    EXPECT_LT(around(true, {100, 72}), around(false, {100, 72}));
    // y 124 is 4 below the dot and y 76 is 4 above it; y 60 is 20 above, which the soft glow must
    // not reach.
    EXPECT_GT(around(true, {100, 124}), around(true, {100, 76}));
    EXPECT_EQ(around(true, {100, 60}), 0);
}

TEST(Backdrop, OpaqueGradientWithAGlowFromAboveTheTopEdge)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        Stage stage(appearance, {1200, 400});
        setAccent(&stage.root, Accent(HarbrixKit::AccentPair::tarvock()));
        const QImage image = stage.render();
        // The glow's centre is at (600, -20); beyond 420 points it is clear.
        EXPECT_EQ(image.pixel(0, 0), Surface::windowTop().resolve(appearance).rgb());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
        EXPECT_LE(distance(image.pixel(0, 399), Surface::windowBottom().resolve(appearance).rgb()), 3);
        const QRgb plain = Surface::windowTop().resolve(appearance).rgb();
        // Straight under the glow's centre, the top row is tinted more than 20 away from the plain
        // colour.
        EXPECT_GT(distance(image.pixel(600, 0), plain), 20);

        // Changing only the accent changes that pixel, so the glow's colour comes from the accent.
        setAccent(&stage.root, Accent(HarbrixKit::AccentPair::kitDefault()));
        EXPECT_NE(stage.render().pixel(600, 0), image.pixel(600, 0));
    }
}

TEST(SectionLabel, ShowsCapitalsAndReadsAsAHeading)
{
    SectionLabel label(QStringLiteral("Open at Login"));
    EXPECT_EQ(label.shownText(), QStringLiteral("OPEN AT LOGIN"));
    // The letter spacing is an absolute 0.6 points, not a percentage of the font.
    EXPECT_NEAR(SectionLabel::font().letterSpacing(), 0.6, 0.01);
    EXPECT_EQ(SectionLabel::font().letterSpacingType(), QFont::AbsoluteSpacing);
    auto face = accessible(&label);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::Heading);
    // The accessible name is the capitalised text as shown.
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("OPEN AT LOGIN"));
}

TEST(DangerIconLabel, WrapsAndReadsItsText)
{
    const QString text = QStringLiteral("That doesn't look like a web address. Try one like app.example.com.");
    DangerIconLabel label(QStringLiteral("exclamationmark.triangle.fill"), text);
    // A narrow width wraps to more height than a wide one, and the size hint's height is the
    // height at width 1000.
    EXPECT_GT(label.heightForWidth(120), label.heightForWidth(1000));
    EXPECT_EQ(label.heightForWidth(1000), label.sizeHint().height());
    auto face = accessible(&label);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    EXPECT_EQ(face->text(QAccessible::Name), text);
}

TEST(DangerIconLabel, SymbolTakesTheDangerInk)
{
    Stage stage(Appearance::light, {400, 40});
    auto *label = new DangerIconLabel(QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("Careful"),
                                      &stage.root);
    label->setGeometry(0, 0, 300, 30);
    label->show();
    const QImage image = stage.render();
    // The test takes the symbol to be a square as tall as a body line, so the point scales with
    // the font: with a 16-point line it reads (4, 12).
    const qreal side = QFontMetricsF(Font::body13()).height();
    // Low in the triangle, beside the exclamation mark's dot.
    const QPoint inTriangle(int(side * 0.25), int(side * 0.8));
    // Within 6 of the light appearance's danger ink.
    EXPECT_LE(distance(image.pixel(inTriangle), Ink::danger().resolve(Appearance::light).rgb()), 6);
}
