/*
 * Builds a settings card: an optional inset SectionLabel above a body that stacks rows in a
 * vertical layout and is styled as a card. addRow widens each row's side margins so its content
 * keeps the padding while its rect spans into it. The body paints the hairlines that hairlines()
 * computes between visible rows, and repaints on each layout request.
 */
#include "HarbrixUI/windows/SettingsCard.h"

#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/SectionLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace HarbrixUI {

namespace {

// The card under the title: its rows, and the hairlines between them.
class CardBody final : public QWidget
{
public:
    explicit CardBody(SettingsCard *card)
        : QWidget(card)
        , m_card(card)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor line = Surface::hairline().resolve(this);
        for (const QRectF &rect : m_card->hairlines())
            painter.fillRect(rect, line);
    }

    bool event(QEvent *event) override
    {
        // A row shown or hidden moves the lines.
        if (event->type() == QEvent::LayoutRequest)
            update();
        return QWidget::event(event);
    }

private:
    SettingsCard *m_card;
};

} // namespace

SettingsCard::SettingsCard(const std::optional<QString> &title, QWidget *parent)
    : QWidget(parent)
    , m_body(new CardBody(this))
    , m_rowsLayout(new QVBoxLayout(m_body))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(titleSpacing));
    if (title) {
        m_titleLabel = new SectionLabel(*title, this);
        auto *line = new QHBoxLayout;
        line->setContentsMargins(int(titleInset), 0, 0, 0);
        line->addWidget(m_titleLabel);
        column->addLayout(line);
    }
    column->addWidget(m_body);

    // The layout margin is padding minus glowRoom, 16 - 16 = 0, and the glowRoom that addRow adds
    // to each row restores the 16-point inset inside the row.
    const int padding = int(horizontalPadding - glowRoom);
    m_rowsLayout->setContentsMargins(padding, 0, padding, 0);
    // Spacing of one hairline leaves exactly the gap that each line fills.
    m_rowsLayout->setSpacing(int(hairline));
    card(m_body, Radius::card);
}

void SettingsCard::addRow(QWidget *row)
{
    m_rows.append(row);
    const QMargins margins = row->contentsMargins();
    row->setContentsMargins(margins.left() + int(glowRoom), margins.top(), margins.right() + int(glowRoom),
                            margins.bottom());
    m_rowsLayout->addWidget(row);
}

QList<QRectF> SettingsCard::hairlines() const
{
    QList<QRectF> lines;
    const QWidget *above = nullptr;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        QLayoutItem *item = m_rowsLayout->itemAt(i);
        // A hidden row's layout item is empty, so it is skipped and no line is drawn beside it.
        if (!item->widget() || item->isEmpty())
            continue;
        const QWidget *row = item->widget();
        if (above) {
            // Row geometry is in body coordinates, and QRect::bottom is top + height - 1, so +1 is
            // the first pixel of the spacing gap below the row.
            const qreal y = above->geometry().bottom() + 1;
            lines.append(QRectF(horizontalPadding, y, m_body->width() - 2 * horizontalPadding, hairline));
        }
        above = row;
    }
    return lines;
}

} // namespace HarbrixUI
