#pragma once

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/look/DynamicColor.h"

#include <QLinearGradient>

namespace HarbrixUI {

// One application's accent colours, following the appearance.
struct Accent
{
    explicit Accent(const HarbrixKit::AccentPair &pair);

    DynamicColor top;    // upper stop of the gradient; glows and highlights
    DynamicColor bottom; // lower stop of the gradient
    DynamicColor ink;    // the accent as a text or symbol colour
    QString name;        // the identifier of the application

    // The accent fill: top to bottom across `rect`.
    [[nodiscard]] QLinearGradient gradient(const QRectF &rect, Appearance appearance) const;

    // Accents are told apart by name alone.
    bool operator==(const Accent &other) const { return name == other.name; }
};

// The accent of the application a widget belongs to; the kit's default
// accent where none is set.
[[nodiscard]] Accent accentOf(const QWidget *widget);
void setAccent(QWidget *widget, const Accent &accent);

} // namespace HarbrixUI
