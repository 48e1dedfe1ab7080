#pragma once

#include "HarbrixUI/Appearance.h"

#include <QObject>

namespace HarbrixUI {

// What the desktop says about the look: light or dark, and whether the user
// turned animations off. Read from the desktop portal (the appearance's
// color-scheme, GNOME's enable-animations, KDE's animation speed) and followed
// live; without a preference the palette's lightness decides. Under the test
// host nothing is read: light, with motion, until a test sets otherwise.
class DesktopSettings final : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] static DesktopSettings &shared();

    [[nodiscard]] Appearance appearance() const { return m_appearance; }
    [[nodiscard]] bool reduceMotion() const { return m_reduceMotion; }

    // Each change repaints every window.
    void setAppearance(Appearance appearance);
    void setReduceMotion(bool reduce);

signals:
    void changed();

private:
    DesktopSettings();

    Appearance m_appearance = Appearance::light;
    bool m_reduceMotion = false;
};

} // namespace HarbrixUI
