#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

class QMenu;

namespace HarbrixUI {

class MenuOpener;

// A compact capsule that shows the current choice and opens a menu of the
// choices in sections, the chosen one ticked. Choices are told apart by
// their place counted across all sections.
class MenuChip final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    struct Section
    {
        std::optional<QString> title; // none: no header
        QStringList labels;
    };

    using Disabled = std::function<bool(int index)>;

    static constexpr qreal minimumHeight = 26;
    static constexpr qreal padding = 10;
    static constexpr qreal spacing = 4;
    static constexpr qreal chevronSide = 9;

    // `title` names the chip for assistive technologies; it is not drawn.
    MenuChip(const QString &title, const QList<Section> &sections, int selected, Disabled disabled,
             QWidget *parent = nullptr);
    // One untitled section, every choice enabled.
    MenuChip(const QString &title, const QStringList &options, int selected, QWidget *parent = nullptr);

    [[nodiscard]] int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    [[nodiscard]] QString selectedLabel() const;

    // The menu as it opens now, owned by the caller.
    [[nodiscard]] QMenu *makeMenu(QWidget *parent) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::ComboBox; }
    [[nodiscard]] QString accessibleLabel() const override { return m_title; }
    [[nodiscard]] QString accessibleValue() const override { return selectedLabel(); }

signals:
    // The user chose a value from the menu.
    void chosen(int index);
    void selectedIndexChanged(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void open();

    QString m_title;
    QList<Section> m_sections;
    QStringList m_labels; // every section's labels in turn
    int m_selected;
    Disabled m_disabled;
    MenuOpener *m_opener;
};

} // namespace HarbrixUI
