/*
 * Draws a static first-run illustration: a mock address field, an arrow, and the app plate that
 * address would give, in one row, with a hint below. Assistive technology reads the row as a
 * single sentence. The plate's icon is built once from the example address and name.
 */
#include "Tarvock/windows/FirstRunExample.h"

#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Arrive.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/windows/PlateView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

namespace {

constexpr int plateSide = 64;
constexpr int fieldHeight = 28;
constexpr qreal symbolPoints = 13;

// The example row speaks as one sentence; its pieces are not read.
class ExampleRow final : public QWidget, public AccessibleControl
{
public:
    ExampleRow() { installAccessibility(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return Words::exampleLine(); }
    bool hidesAccessibleChildren() const override { return true; }
};

// A symbol in the tertiary ink at 13 points, medium weight.
class SymbolMark final : public QWidget
{
public:
    explicit SymbolMark(const QString &name)
        : m_name(name)
    {
        // The widget is two points wider and taller than the symbol, so the one-point inset in
        // paintEvent leaves the 13-point symbol whole in a 15×15 widget.
        setFixedSize(int(symbolPoints) + 2, int(symbolPoints) + 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbol::paint(painter, m_name, QRectF(rect()).adjusted(1, 1, -1, -1), Ink::tertiary().resolve(this));
    }

private:
    QString m_name;
};

// The mock address field: a globe and the example address on the field fill.
class MockField final : public QWidget
{
public:
    MockField()
    {
        setFixedHeight(fieldHeight);
        auto *row = new QHBoxLayout(this);
        // Ten points on each side keep the globe and the text off the rounded edge.
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(int(Space::s));
        row->addWidget(new SymbolMark(QStringLiteral("globe")), 0, Qt::AlignVCenter);
        auto *text = new TextBlock(Words::exampleAddress(), Font::body13(), Ink::secondary());
        text->setMaximumLines(1);
        row->addWidget(text, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        // Fill first, then a one-pixel stroke on the same chip radius.
        painter.fillPath(Shapes::rounded(area, Radius::chip), Surface::control().resolve(this));
        Shapes::strokeRounded(painter, area, Radius::chip, Surface::controlStroke().resolve(this), 1);
    }
};

} // namespace

const std::optional<SiteAppCore::IconChoice> &FirstRunExample::exampleIcon()
{
    // A function-local static, so the icon is built on the first call and the same one is returned
    // after that; C++ makes that first build happen only once, even across threads.
    static const std::optional<SiteAppCore::IconChoice> icon = [] {
        QUrl address;
        address.setScheme(QStringLiteral("https"));
        address.setHost(Words::exampleAddress());
        std::optional<SiteAppCore::IconChoice> choice;
        // If the example address does not make a valid URL, the icon stays empty and the plate is
        // given no icon.
        if (address.isValid())
            choice = SiteAppCore::IconChoice::letterIcon(address, Words::exampleName());
        return choice;
    }();
    return icon;
}

FirstRunExample::FirstRunExample(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Space::xl));

    m_row = new ExampleRow;
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Space::l));
    // The field and the arrow line up with the plate's middle, not with
    // plate and name together.
    auto *field = new MockField;
    auto *arrow = new SymbolMark(QStringLiteral("arrow.right"));
    auto *app = new QVBoxLayout;
    app->setSpacing(int(Space::xs));
    m_plate = new PlateView(exampleIcon());
    m_plate->setFixedSize(plateSide, plateSide);
    arrive(m_plate, 0);
    auto *name = new TextBlock(Words::exampleName(), Font::body13(), Ink::primary());
    name->setAlignment(Qt::AlignHCenter);
    app->addWidget(m_plate, 0, Qt::AlignHCenter);
    app->addWidget(name, 0, Qt::AlignHCenter);
    auto *fieldBox = new QVBoxLayout;
    // Pushes the 28-high field down by (64 − 28) / 2 = 18 so its middle sits at the plate's
    // middle, 32; the stretch below keeps it from being centered on plate and name together.
    fieldBox->setContentsMargins(0, (plateSide - fieldHeight) / 2, 0, 0);
    fieldBox->addWidget(field);
    fieldBox->addStretch();
    auto *arrowBox = new QVBoxLayout;
    // The same for the arrow: its 15-point height gives (64 − 15) / 2 = 24 with integer division.
    arrowBox->setContentsMargins(0, (plateSide - arrow->height()) / 2, 0, 0);
    arrowBox->addWidget(arrow);
    arrowBox->addStretch();
    // Stretches on both sides center the row's content horizontally.
    row->addStretch();
    row->addLayout(fieldBox);
    row->addLayout(arrowBox);
    row->addLayout(app);
    row->addStretch();
    column->addWidget(m_row);

    auto *hint = new TextBlock(Words::pasteAddressHint(), Font::body13(), Ink::secondary());
    hint->setAlignment(Qt::AlignHCenter);
    // The hint wraps within 360 points and stays centered under the row.
    hint->setMaximumWidth(360);
    column->addWidget(hint, 0, Qt::AlignHCenter);
}

} // namespace Tarvock
