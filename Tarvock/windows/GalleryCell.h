#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "SiteAppCore/packs/GalleryPack.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>

namespace HarbrixUI {
class Transition;
}

namespace Tarvock {

class TarvockModel;

// One starter site in the gallery grid: its drawn icon over its name, lit
// while the model describes it, ringed in the accent while it has the
// keyboard focus in a key window. Pressing it starts a new app from the
// entry. The grid holds the keyboard focus; the cell only shows it.
class GalleryCell final : public QAbstractButton, public HarbrixUI::AccessibleControl
{
    Q_OBJECT

public:
    static constexpr int labelWidth = 80;
    static constexpr int iconSide = 40;
    static constexpr int padding = 8;
    static constexpr int gap = 4;
    static constexpr int nameLines = 2;
    static constexpr qreal cornerRadius = 8;
    static constexpr qreal outlineWidth = 2;

    explicit GalleryCell(TarvockModel *model, QWidget *parent = nullptr);

    // Every cell is as high as one whose name takes two lines.
    [[nodiscard]] static int cellHeight();

    [[nodiscard]] const SiteAppCore::GalleryPack::Entry &entry() const { return m_entry; }
    void setEntry(const SiteAppCore::GalleryPack::Entry &entry);

    [[nodiscard]] bool isFocusShown() const { return m_focused; }
    void setFocusShown(bool focused);
    // The keyboard ring shows only while the window is key.
    [[nodiscard]] bool showsOutline() const;
    [[nodiscard]] bool isLit() const;
    // The name's lines as drawn.
    [[nodiscard]] QStringList nameLinesShown() const;
    // How far the press has gone, 0 to 1.
    [[nodiscard]] qreal pressAmount() const;

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    [[nodiscard]] QString accessibleLabel() const override;
    [[nodiscard]] QString accessibleHint() const override { return m_entry.line; }
    [[nodiscard]] bool hidesAccessibleChildren() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The plate at the icon area's size in device pixels.
    [[nodiscard]] QPixmap icon(qreal ratio);

    TarvockModel *m_model;
    SiteAppCore::GalleryPack::Entry m_entry;
    bool m_focused = false;
    HarbrixUI::Transition *m_press;
    // The plate scaled to the icon area, kept while the plate and scale hold.
    QPixmap m_icon;
    qint64 m_iconSource = 0;
};

} // namespace Tarvock
