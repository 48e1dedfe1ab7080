/*
 * Lays out a suggestion card in one row: a tick box or a decorative symbol at the top left; a
 * middle column with the title and an optional rolling byte size, the reason, an optional one-line
 * detail and an optional busy line with a pulsing dot; and an optional pill button at the top
 * right. The constructor also builds m_spoken, the title, size and reason as one sentence.
 * paintEvent draws only the rounded card surface and its stroke, and the children draw themselves.
 */
#include "HarbrixUI/windows/SuggestionCard.h"

#include "HarbrixKit/text/Formatting.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/PulseDot.h"
#include "HarbrixUI/motion/RollingNumber.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace HarbrixUI {

namespace {

// The leading symbol in the accent's ink; it only decorates.
class SuggestionSymbol final : public QWidget
{
public:
    SuggestionSymbol(const QString &name, QWidget *parent)
        : QWidget(parent)
        , m_name(name)
    {
        setFixedSize(18, 18);
        setAccessibleName(QString());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Symbol::paint(painter, m_name, QRectF(2, 2, 14, 14), accentOf(this).ink.resolve(this));
    }

private:
    QString m_name;
};

// A widget inside a box that adds room above it.
QVBoxLayout *lowered(QWidget *widget, int top)
{
    auto *box = new QVBoxLayout;
    box->setContentsMargins(0, top, 0, 0);
    box->addWidget(widget);
    // The stretch under the widget keeps it at the top of the box; the top margin is the room
    // added above it, 3 for the tick box and 2 for the symbol.
    box->addStretch();
    return box;
}

} // namespace

SuggestionCard::SuggestionCard(const QString &title, std::optional<qint64> size, const QString &reason,
                               const std::optional<QString> &detail, const QString &symbol,
                               const std::optional<QString> &busy, const std::optional<QString> &openTitle,
                               bool chevron, const std::optional<Tick> &tick, std::function<void()> open,
                               QWidget *parent)
    : QWidget(parent)
{
    installAccessibility();
    // The bytes are formatted once and used both in the spoken text and as the rolling number's
    // label.
    const QString bytes = size ? HarbrixKit::Formatting::bytes(*size) : QString();
    // With a size this reads "<title>, <bytes>. <reason>"; without one, "<title>. <reason>".
    m_spoken = size ? title + QStringLiteral(", ") + bytes + QStringLiteral(". ") + reason
                    : title + QStringLiteral(". ") + reason;

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    row->setSpacing(int(spacing));
    row->setAlignment(Qt::AlignTop);

    if (tick) {
        // The tick box's label falls back to the card title when the tick gives none.
        m_tickBox = new TickBox(tick->label.value_or(title), tick->state, this);
        m_tickBox->setEnabled(tick->enabled);
        // A tick without a toggle gets no connection.
        if (tick->toggle)
            connect(m_tickBox, &QAbstractButton::clicked, this, tick->toggle);
        row->addLayout(lowered(m_tickBox, 3));
    } else {
        m_symbol = new SuggestionSymbol(symbol, this);
        row->addLayout(lowered(m_symbol, 2));
    }

    auto *middle = new QVBoxLayout;
    middle->setSpacing(4);
    auto *titleLine = new QHBoxLayout;
    titleLine->addWidget(new TextBlock(title, Font::headline15(), Ink::primary(), this), 0, Qt::AlignBottom);
    // The stretch pushes the size to the trailing end of the title line; both align to the line's
    // bottom.
    titleLine->addStretch(1);
    if (size) {
        m_size = new RollingNumber(double(*size), bytes, Font::statNumber(), Ink::primary(), this);
        titleLine->addWidget(m_size, 0, Qt::AlignBottom);
    }
    middle->addLayout(titleLine);
    m_reason = new TextBlock(reason, Font::captionText(), Ink::secondary(), this);
    middle->addWidget(m_reason);
    // An empty detail counts as none, so no blank line takes room.
    if (detail && !detail->isEmpty()) {
        m_detail = new TextBlock(*detail, Font::captionText(), Ink::tertiary(), this);
        m_detail->setMaximumLines(1);
        middle->addWidget(m_detail);
    }
    if (busy) {
        auto *busyLine = new QHBoxLayout;
        busyLine->setSpacing(8);
        busyLine->addWidget(new PulseDot(6, this), 0, Qt::AlignVCenter);
        m_busy = new TextBlock(*busy, Font::captionText(), Ink::tertiary(), this);
        busyLine->addWidget(m_busy, 1);
        middle->addLayout(busyLine);
    }
    row->addLayout(middle, 1);

    if (openTitle) {
        // The chevron follows the title as the platform's right chevron.
        m_open = new PillButton(chevron ? *openTitle + QStringLiteral("  \u203A") : *openTitle, {}, this);
        // The accessible name pairs the button title with the card title, so buttons on several
        // cards read apart, and it leaves out the chevron.
        m_open->setAccessibleName(*openTitle + QStringLiteral(", ") + title);
        // open is moved into the connection; without it the button still shows, but its clicks are
        // connected to nothing here.
        if (open)
            connect(m_open, &QAbstractButton::clicked, this, std::move(open));
        row->addWidget(m_open, 0, Qt::AlignTop);
    }
}

void SuggestionCard::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    // Fill and 1-point stroke share one frame and corner radius, so the stroke traces the card's
    // edge.
    painter.fillPath(Shapes::rounded(frame, cornerRadius), Surface::card().resolve(appearance));
    Shapes::strokeRounded(painter, frame, cornerRadius, Surface::cardStroke().resolve(appearance), 1);
}

} // namespace HarbrixUI
