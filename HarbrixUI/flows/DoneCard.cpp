#include "HarbrixUI/flows/DoneCard.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/motion/CheckDraw.h"
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/TextButton.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/RollingNumber.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/SectionLabel.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace HarbrixUI {

namespace {

QFont semibold(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

QWidget *fitted(QWidget *text)
{
    text->setFixedSize(text->sizeHint());
    return text;
}

// "Changed your mind?" and the way back; it keeps its room when there is no
// way back, so the card does not change height, but shows and says nothing.
class WayBack final : public QWidget, public AccessibleControl
{
public:
    WayBack(const std::function<void()> &run, QWidget *parent)
        : QWidget(parent)
        , m_offered(bool(run))
    {
        AccessibleControl::installAccessibility();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(Space::xs));
        row->addWidget(fitted(new TextBlock(HarbrixKit::Copy::Flow::changedMind(), Font::body13(), Ink::secondary(),
                                            this)));
        if (run) {
            auto *link = new TextButton(HarbrixKit::Copy::Flow::putBack(), semibold(Font::body13()), this);
            connect(link, &QAbstractButton::clicked, this, [run] { run(); });
            row->addWidget(link);
        } else {
            row->addWidget(fitted(new TextBlock(HarbrixKit::Copy::Flow::putBack(), semibold(Font::body13()),
                                                Ink::secondary(), this)));
            Modifiers::Part part;
            part.opacity = 0;
            Modifiers::of(this)->set(this, part);
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    bool hidesAccessibleChildren() const override { return !m_offered; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = !m_offered; }

private:
    bool m_offered;
};

} // namespace

DoneCard::DoneCard(double value, std::function<QString(double)> text, const QString &line,
                   const QList<Skipped> &skipped, const std::optional<SkippedAll> &skippedAll,
                   QClipboard *pasteboard, std::function<void()> putBack, const Next &next, QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_text(std::move(text))
    , m_skipped(skipped)
    , m_skippedAll(skippedAll)
    , m_pasteboard(pasteboard)
{
    setMaximumWidth(maximumWidth);
    auto *column = new QVBoxLayout(this);
    const int padding = int(Space::xl);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(Space::s));
    // Centred in whatever height it is given.
    column->addStretch();
    column->addWidget(new CheckDraw(44, this), 0, Qt::AlignHCenter);
    column->addSpacing(int(Space::xs));
    m_number = new RollingNumber(0, m_text(0), Font::heroNumber(), Ink::primary(), this);
    column->addWidget(m_number, 0, Qt::AlignHCenter);
    auto *sentence = new TextBlock(line, Font::body13(), Ink::secondary(), this);
    sentence->setAlignment(Qt::AlignHCenter);
    column->addWidget(sentence);
    m_wayBack = new WayBack(putBack, this);
    column->addWidget(m_wayBack, 0, Qt::AlignHCenter);

    if (!skipped.isEmpty()) {
        column->addSpacing(int(Space::s));
        auto *list = new QWidget(this);
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(int(Space::m), int(Space::m), int(Space::m), int(Space::m));
        rows->setSpacing(int(Space::xs));
        auto *header = new QHBoxLayout;
        m_header = new SectionLabel(HarbrixKit::Copy::Flow::skipped(skippedAll ? skippedAll->count : skipped.size()),
                                    list);
        header->addWidget(m_header);
        header->addStretch();
        m_copy = new PillButton(HarbrixKit::Copy::Flow::copy(), {}, list);
        connect(m_copy, &QAbstractButton::clicked, this, &DoneCard::copySkipped);
        header->addWidget(m_copy);
        rows->addLayout(header);
        for (const Skipped &item : skipped) {
            auto *row = new TextBlock(item.name + QStringLiteral(": ") + item.reason, Font::captionText(),
                                      Ink::tertiary(), list);
            row->setMaximumLines(1);
            rows->addWidget(row);
        }
        card(list, Radius::card);
        column->addWidget(list);
    }

    column->addSpacing(int(Space::l));
    m_next = new PillButton(next.title, {.prominent = true, .large = true}, this);
    column->addWidget(m_next, 0, Qt::AlignHCenter);
    connect(m_next, &QAbstractButton::clicked, this, [run = next.run] {
        if (run)
            run();
    });
    column->addStretch();
    new KeyClaim(m_next, KeyClaim::Rank::window,
                 {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Escape)},
                 [this] { m_next->click(); });
}

void DoneCard::copySkipped()
{
    if (!m_pasteboard)
        return;
    QString text;
    if (m_skippedAll && m_skippedAll->copy) {
        text = m_skippedAll->copy();
    } else {
        QStringList lines;
        for (const Skipped &item : std::as_const(m_skipped))
            lines.append(item.name + QStringLiteral(": ") + item.reason);
        text = lines.join(QLatin1Char('\n'));
    }
    m_pasteboard->clear();
    m_pasteboard->setText(text);
}

void DoneCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_counted)
        return;
    // Counts up once, when it first comes on screen; reduced motion shows
    // the result at once.
    m_counted = true;
    m_number->setValue(m_value, m_text(m_value));
}

} // namespace HarbrixUI
