/*
 * Draws an optional title above an optional detail, each wrapped to the widget's width, with a
 * height that follows that width. heightForWidth and paintEvent walk the same wrapped lines,
 * fonts, spacing and line spacing, so the painted block matches the reported height. sizeHint is
 * the width of the widest unwrapped text. spoken joins both texts for accessibility, and
 * setSpokenByOwner hides the widget from assistive tools while its owner speaks for it.
 */
#include "HarbrixUI/windows/RowTitle.h"

#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"

#include <QPainter>

#include <cmath>

namespace HarbrixUI {

namespace {

// The minimum width is the smaller of this and the natural width, so a short title can go below
// 80.
constexpr int narrowest = 80;

} // namespace

RowTitle::RowTitle(const std::optional<QString> &title, const std::optional<QString> &detail, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_detail(detail)
{
    AccessibleControl::installAccessibility();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString RowTitle::spoken() const
{
    QStringList parts;
    if (m_title && !m_title->isEmpty())
        parts.append(*m_title);
    if (hasDetail())
        parts.append(*m_detail);
    return parts.join(QStringLiteral(", "));
}

void RowTitle::setDetail(const std::optional<QString> &detail)
{
    if (detail == m_detail)
        return;
    m_detail = detail;
    // The height depends on the detail, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void RowTitle::setSpokenByOwner(bool spokenByOwner)
{
    m_spokenByOwner = spokenByOwner;
}

QSize RowTitle::sizeHint() const
{
    qreal width = 0;
    if (m_title)
        width = naturalWidth(*m_title, Font::title13());
    if (hasDetail())
        width = std::max(width, naturalWidth(*m_detail, Font::captionText()));
    const int shown = int(std::ceil(width));
    return {shown, heightForWidth(shown)};
}

QSize RowTitle::minimumSizeHint() const
{
    // Its height follows its width; the least is one line of each text.
    const int width = std::min(sizeHint().width(), narrowest);
    // At this width wrapping adds no lines, which gives the least height.
    return {width, heightForWidth(QWIDGETSIZE_MAX)};
}

int RowTitle::heightForWidth(int width) const
{
    qreal height = 0;
    if (m_title) {
        // The title always takes at least one line, even if wrapping returns none, so an empty
        // title still holds its row.
        const qsizetype lines = std::max<qsizetype>(1, wrappedLines(*m_title, Font::title13(), width, 0).size());
        height += lines * QFontMetricsF(Font::title13()).lineSpacing();
    }
    if (hasDetail()) {
        if (m_title)
            height += spacing;
        const qsizetype lines = wrappedLines(*m_detail, Font::captionText(), width, 0).size();
        // The detail may take zero lines, unlike the title.
        height += lines * QFontMetricsF(Font::captionText()).lineSpacing();
    }
    return int(std::ceil(height));
}

void RowTitle::addAccessibleState(QAccessible::State &state) const
{
    state.invisible = m_spokenByOwner;
}

void RowTitle::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    // The block sits in the middle of the height it is given.
    const qreal top = (height() - heightForWidth(width())) / 2;
    qreal y = std::max(0.0, top);
    const auto draw = [&](const QString &text, const QFont &font, const QColor &ink) {
        painter.setFont(font);
        painter.setPen(ink);
        const qreal lineHeight = QFontMetricsF(font).lineSpacing();
        for (const QString &line : wrappedLines(text, font, width(), 0)) {
            painter.drawText(QRectF(0, y, width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight;
        }
    };
    if (m_title) {
        const qreal before = y;
        draw(*m_title, Font::title13(), Ink::primary().resolve(appearance));
        // Mirrors the one-line minimum in heightForWidth, so the detail starts where the height
        // calculation expects.
        y = std::max(y, before + QFontMetricsF(Font::title13()).lineSpacing());
    }
    if (hasDetail()) {
        if (m_title)
            y += spacing;
        draw(*m_detail, Font::captionText(), Ink::secondary().resolve(appearance));
    }
}

} // namespace HarbrixUI
