#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace HarbrixUI {

// Holds the focus in a screen while the focused control in it is disabled,
// as a button is while its work runs. Qt would pass the focus on to the
// next control, out of view perhaps, where a key could change something
// unseen; the screen keeps it instead, and hands it back to the control
// once it is enabled again, unless the person has moved it meanwhile.
class FocusHold final : public QObject
{
    Q_OBJECT

public:
    // Lives as long as `screen`, which must take the focus (ClickFocus will do).
    static FocusHold *keep(QWidget *screen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusHold(QWidget *screen);

    void follow(QWidget *old);
    [[nodiscard]] QWidget *screen() const;

    QPointer<QWidget> m_held;
};

} // namespace HarbrixUI
