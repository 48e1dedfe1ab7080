#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace HarbrixUI {

class Transition;

// A space of shared frames: widgets attached under the same id in one space
// grow out of one another when one replaces the other.
class GrowSpace final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

private:
    friend class Grows;

    struct Frame
    {
        QPointer<QWidget> widget;
        QRect rect; // in the window's coordinates
    };

    QHash<QString, Frame> m_frames;
};

// A widget that shares its frame with the others of its id: a source leaves
// its frame in the space, and a widget of the same id that shows up moves and
// scales from that frame into its own. Under reduced motion frames are left
// alone.
class Grows final : public QObject
{
    Q_OBJECT

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend Grows *grows(QWidget *widget, const QString &id, GrowSpace *space, bool isSource);

    Grows(QWidget *widget, const QString &id, GrowSpace *space, bool isSource);
    void appear();
    void record();
    void apply();

    QWidget *m_widget;
    QString m_id;
    QPointer<GrowSpace> m_space;
    bool m_isSource;
    QRectF m_from;
    Transition *m_progress;
};

Grows *grows(QWidget *widget, const QString &id, GrowSpace *space, bool isSource = true);

} // namespace HarbrixUI
