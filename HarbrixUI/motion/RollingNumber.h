#pragma once

#include "HarbrixUI/look/DynamicColor.h"

#include <QFont>
#include <QWidget>

namespace HarbrixUI {

class Transition;

// A number shown as text that rolls to its new value: the old text slides out
// and the new one in over 0.6 s, upwards for a larger value and downwards for
// a smaller one; under reduced motion the text is swapped at once. It only
// shows; the view around it speaks for it.
class RollingNumber final : public QWidget
{
    Q_OBJECT

public:
    RollingNumber(double value, const QString &text, const QFont &font, const DynamicColor &ink,
                  QWidget *parent = nullptr);

    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] QString text() const { return m_text; }
    void setValue(double value, const QString &text);
    void setInk(const DynamicColor &ink);

    // How far the roll to the current text has come, 0 to 1.
    [[nodiscard]] double roll() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value;
    QString m_text;
    QString m_previous;
    bool m_rising = true;
    QFont m_font;
    DynamicColor m_ink;
    Transition *m_roll;
};

} // namespace HarbrixUI
