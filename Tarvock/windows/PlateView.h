#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "SiteAppCore/lookup/IconChoice.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace HarbrixUI {
class Transition;
}

namespace Tarvock {

// The icon an icon choice will give an app. The picture is drawn off the GUI
// thread once per choice; the first shows at once, each later one
// cross-fades over the last. A choice that becomes empty leaves the last
// picture in place. Decorative: assistive technologies skip it.
class PlateView final : public QWidget, public HarbrixUI::AccessibleControl
{
    Q_OBJECT

public:
    explicit PlateView(const std::optional<SiteAppCore::IconChoice> &icon, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<SiteAppCore::IconChoice> &icon() const { return m_icon; }
    void setIcon(const std::optional<SiteAppCore::IconChoice> &icon);

    // The choice drawn last and its picture.
    [[nodiscard]] const std::optional<SiteAppCore::IconChoice> &drawnIcon() const { return m_drawnIcon; }
    [[nodiscard]] const QImage &drawn() const { return m_drawn; }
    // How far the newest picture has faded in, 0 to 1.
    [[nodiscard]] double fade() const;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = true; }

signals:
    // A new picture was taken up (its fade may still run).
    void drawnChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void draw();
    void take(const SiteAppCore::IconChoice &icon, const QImage &image);

    std::optional<SiteAppCore::IconChoice> m_icon;
    std::optional<SiteAppCore::IconChoice> m_drawnIcon;
    std::optional<SiteAppCore::IconChoice> m_drawing;
    QImage m_drawn;
    QImage m_previous;
    HarbrixUI::Transition *m_fade;
    int m_run = 0;
};

} // namespace Tarvock
