#pragma once

#include <QColor>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

template<typename T>
class QPromise;

namespace HarbrixUI {

// The look of a pick: the outline's colour and the hint shown centred on
// the display that holds the pointer (none when empty).
struct AreaLook
{
    QColor accent = QColor(255, 55, 95);
    QString hint;
};

// One display's layer of a pick: dims the display, leaves the selection
// clear with an outline and its size, and reports the mouse in global
// coordinates.
class SelectionView final : public QWidget
{
    Q_OBJECT

public:
    SelectionView();

    [[nodiscard]] const AreaLook &look() const { return m_look; }
    void setLook(const AreaLook &look);
    // In this view's coordinates.
    [[nodiscard]] std::optional<QRectF> selection() const { return m_selection; }
    void setSelection(const std::optional<QRectF> &selection);
    [[nodiscard]] bool showsHint() const { return m_showsHint; }
    void setShowsHint(bool shows);

    // Where the size label's pill stands for the selection, held 8 points
    // inside the view.
    [[nodiscard]] QRectF sizeLabelPill(const QRectF &selection) const;

    std::function<void(QPointF)> onDown;
    std::function<void(QPointF)> onDrag;
    std::function<void(QPointF)> onUp;
    std::function<void()> onCancel;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    AreaLook m_look;
    std::optional<QRectF> m_selection;
    bool m_showsHint = false;
};

// Lets the user drag out a rectangle anywhere on the displays. One pick at a
// time; a pick asked for while one runs answers nothing at once.
class AreaSelector final : public QObject
{
    Q_OBJECT

public:
    using Look = AreaLook;

    explicit AreaSelector(QObject *parent = nullptr);
    ~AreaSelector() override;

    // The rectangle in global coordinates (top-left origin, device-independent
    // pixels), or nothing: cancelled, smaller than 4 points either way, off
    // every display, or another pick running.
    [[nodiscard]] QFuture<std::optional<QRectF>> pick(const Look &look);
    // Ends a running pick with nothing.
    void cancel();

    [[nodiscard]] bool isPicking() const { return m_promise != nullptr; }
    // One view per display while a pick runs, in the order of the screens.
    [[nodiscard]] QList<SelectionView *> views() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(const Look &look);
    void down(QPointF point);
    void drag(QPointF point);
    void up(QPointF point);
    void finish(const std::optional<QRectF> &result);

    std::unique_ptr<QPromise<std::optional<QRectF>>> m_promise;
    QList<QPointer<SelectionView>> m_views;
    std::optional<QPointF> m_start;
};

} // namespace HarbrixUI
