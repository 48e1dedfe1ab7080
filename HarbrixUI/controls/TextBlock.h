#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/look/DynamicColor.h"

#include <QFont>
#include <QWidget>

namespace HarbrixUI {

// Plain text in one of the kit's fonts and inks, shown as written (never
// looked up, never read as markup). It wraps at word boundaries to the
// width it is given; with a line limit the last shown line ends in an
// ellipsis when text is left over.
class TextBlock final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    TextBlock(const QString &text, const QFont &font, const DynamicColor &ink, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    void setFont(const QFont &font);
    void setInk(const DynamicColor &ink);
    // 0 shows every line.
    void setMaximumLines(int lines);
    // Where a block of one line cuts text that does not fit: at its end (the
    // default) or in its middle, which keeps both ends, as of an address.
    void setElideMode(Qt::TextElideMode mode);
    void setAlignment(Qt::Alignment alignment);
    // Read as a heading by assistive technologies.
    void setHeading(bool heading);

    // The lines shown at `width`, after wrapping, the line limit and the
    // ellipsis.
    [[nodiscard]] QStringList lines(qreal width) const;
    [[nodiscard]] qreal lineHeight() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override;
    [[nodiscard]] QString accessibleLabel() const override { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void changed();

    QString m_text;
    QFont m_font;
    DynamicColor m_ink;
    int m_maximumLines = 0;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_heading = false;
};

// The lines of `text` in `font` wrapped to `width`, at most `maximumLines`
// of them (0: all), the last one elided when text is left over.
[[nodiscard]] QStringList wrappedLines(const QString &text, const QFont &font, qreal width, int maximumLines);
// The width `text` takes in `font` without wrapping: its widest line.
[[nodiscard]] qreal naturalWidth(const QString &text, const QFont &font);

} // namespace HarbrixUI
