#pragma once

#include <QFont>

// The kit's eleven fonts: the desktop's UI font at fixed sizes in points
// (logical pixels), made once on first use. Set the application font before
// the first one is read.
namespace HarbrixUI::Font {

enum class Design { standard, rounded };

// The desktop's UI font at `points`, drawn at `weight`. The rounded design
// takes a rounded face when the system has one.
[[nodiscard]] QFont system(qreal points, QFont::Weight weight = QFont::Normal, Design design = Design::standard);

// The size of a kit font in points.
[[nodiscard]] qreal points(const QFont &font);

[[nodiscard]] const QFont &heroNumber();      // 42 bold rounded
[[nodiscard]] const QFont &onboardingTitle(); // 26 bold rounded
[[nodiscard]] const QFont &statNumber();      // 24 bold rounded
[[nodiscard]] const QFont &inlineNumber();    // 15 semibold rounded
[[nodiscard]] const QFont &smallNumber();     // 12 semibold rounded
[[nodiscard]] const QFont &headline15();      // 15 semibold
[[nodiscard]] const QFont &title13();         // 13 semibold
[[nodiscard]] const QFont &button12();        // 12 medium
[[nodiscard]] const QFont &body13();          // 13 regular
[[nodiscard]] const QFont &captionText();     // 11.5 regular
[[nodiscard]] const QFont &label();           // 11 semibold

} // namespace HarbrixUI::Font
