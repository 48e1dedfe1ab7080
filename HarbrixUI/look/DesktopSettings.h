#pragma once

#include "HarbrixUI/look/Appearance.h"

#include <QObject>

namespace HarbrixUI {

class DesktopReader;

// What the desktop says about the look: light or dark, and whether the user
// turned animations off. Read from the desktop portal (the appearance's
// color-scheme, GNOME's enable-animations, KDE's animation speed) and followed
// live; without a preference the palette's lightness decides. Outside the
// test host this starts on first use; under it the settings stay light, with
// motion, until a test sets them or follows the desktop itself.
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

    // Reads the desktop's settings now and follows them from then on.
    void followDesktop();

signals:
    void changed();

private:
    DesktopSettings();

    DesktopReader *m_reader = nullptr;
    Appearance m_appearance = Appearance::light;
    bool m_reduceMotion = false;
};

} // namespace HarbrixUI
