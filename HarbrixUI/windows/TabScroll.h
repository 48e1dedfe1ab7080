#pragma once

#include <QScrollArea>

namespace HarbrixUI {

// A scroll container exactly as tall as its content until the screen runs
// out: up to a cap taken from the smallest screen it stands still, beyond it
// it scrolls, leaves room below the last row and fades its content out over
// the last points of the visible area.
class TabScroll final : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr qreal fade = 24;
    static constexpr qreal overflowPadding = 32;
    static constexpr qreal largestCap = 600;
    static constexpr qreal screenMargin = 160;

    explicit TabScroll(QWidget *content = nullptr, QWidget *parent = nullptr);

    // Replaces the content; the old one is deleted.
    void setContent(QWidget *content);
    [[nodiscard]] QWidget *content() const { return m_content; }

    // The height limit: the smallest visible screen height less the margin,
    // at most the largest cap; the largest cap without screens.
    [[nodiscard]] static qreal capFor(const QList<qreal> &visibleHeights);
    [[nodiscard]] static qreal cap();

    // The content's height as last measured, with the room below it while
    // it overflows.
    [[nodiscard]] qreal measuredHeight() const { return m_measured; }
    [[nodiscard]] bool overflows() const { return m_overflow; }

    // Measures the content again at the current width and resizes.
    void remeasure();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    [[nodiscard]] qreal contentHeight(int width) const;
    void updateFade();

    QWidget *m_holder;
    QWidget *m_content = nullptr;
    qreal m_measured = 0;
    bool m_overflow = false;
    bool m_measuring = false;
};

} // namespace HarbrixUI
