#pragma once

#include <QObject>

class QPainter;
class QRectF;
class QWidget;

namespace HarbrixUI {

// The accent ring of the kit's text entries. A field or a text area draws it
// on its rounded frame whenever its editor has the focus, however the focus
// came, as text fields do on every desktop; a click leaves it on, for that
// is where the typing goes.
class FieldRing final : public QObject
{
    Q_OBJECT

public:
    // Repaints `frame` whenever `editor`, which it holds, gains or loses the
    // focus; call it once, when the frame is made.
    static void follow(QWidget *frame, QWidget *editor);

    // Whether `frame` draws the ring now: while the editor it follows has
    // the focus.
    [[nodiscard]] static bool shows(const QWidget *frame);

    // Strokes the ring just inside the rounded `rect`, where the frame's
    // border goes.
    static void paint(QPainter &painter, const QWidget *frame, const QRectF &rect, qreal radius);

    // The whole frame of a kit field: the fields' fill, and the ring while
    // the editor has the focus, else the fields' hairline.
    static void paintFrame(QPainter &painter, const QWidget *frame, qreal radius);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FieldRing(QWidget *frame, QWidget *editor);

    QWidget *m_frame;
    QWidget *m_editor;
};

} // namespace HarbrixUI
