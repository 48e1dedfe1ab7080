#pragma once

#include "HarbrixUI/look/DynamicColor.h"

#include <QObject>

namespace HarbrixUI {

// A shadow in a colour cast by everything a widget draws: glow() spreads the
// colour at 0.75 over 16 points around it, glowSoft() at 0.35 over 8 points,
// two points down.
class Glow final : public QObject
{
    Q_OBJECT

public:
    enum class Strength { full, soft };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend Glow *glow(QWidget *widget, const DynamicColor &color);
    friend Glow *glowSoft(QWidget *widget, const DynamicColor &color);

    Glow(QWidget *widget, const DynamicColor &color, Strength strength);
    void apply();

    QWidget *m_widget;
    DynamicColor m_color;
    Strength m_strength;
};

Glow *glow(QWidget *widget, const DynamicColor &color);
Glow *glowSoft(QWidget *widget, const DynamicColor &color);

} // namespace HarbrixUI
