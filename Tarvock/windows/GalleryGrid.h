#pragma once

#include "SiteAppCore/packs/GalleryPack.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace HarbrixUI {
class MenuChip;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class GalleryCell;
class GalleryLine;
class TarvockModel;

// The starter sites of the gallery under the heading "Start from a site"
// with the group menu: eight columns of cells, made only for the rows in
// view, and the line that describes the site under the pointer or the
// keyboard focus. The grid holds the keyboard focus as a whole: Tab enters
// it and steps through the cells, the arrow keys move across and down,
// Return and Space start the focused site.
class GalleryGrid final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int columns = 8;
    static constexpr int columnWidth = 84;
    static constexpr int rowSpacing = 8;

    explicit GalleryGrid(TarvockModel *model, QWidget *parent = nullptr);

    [[nodiscard]] const QList<SiteAppCore::GalleryPack::Entry> &suggestions() const { return m_suggestions; }

    // The id of the entry whose cell has the keyboard focus.
    [[nodiscard]] const std::optional<QString> &focused() const { return m_focused; }
    // Gives that cell the keyboard focus and scrolls it into view; nothing
    // takes the focus away.
    void setFocused(const std::optional<QString> &id);

    // The cells made now, in the suggestions' order.
    [[nodiscard]] QList<GalleryCell *> cells() const;
    [[nodiscard]] GalleryCell *cellFor(const QString &id) const;
    [[nodiscard]] HarbrixUI::MenuChip *groupMenu() const { return m_groups; }
    [[nodiscard]] HarbrixUI::TextBlock *emptyText() const { return m_empty; }
    [[nodiscard]] GalleryLine *line() const { return m_line; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    // The widget that takes the keyboard focus for the cells.
    [[nodiscard]] QWidget *sheet() const { return m_sheet; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followSuggestions();
    void followGallery();
    void followGroup();
    void followHover();
    void placeCells();
    void showFocus();
    void scrollToShow(const QRect &cell);
    [[nodiscard]] bool sheetKey(int key, Qt::KeyboardModifiers modifiers);
    void step(int by);
    [[nodiscard]] QRect cellRect(int index) const;

    TarvockModel *m_model;
    std::optional<QString> m_focused;
    QList<SiteAppCore::GalleryPack::Entry> m_suggestions;
    QHash<QString, int> m_indexOf;
    QStringList m_groupNames;
    QHBoxLayout *m_heading;
    HarbrixUI::MenuChip *m_groups = nullptr;
    QWidget *m_area;
    QScrollArea *m_scroll;
    QWidget *m_sheet;
    HarbrixUI::TextBlock *m_empty;
    GalleryLine *m_line;
    QHash<QString, GalleryCell *> m_cells;
    QList<GalleryCell *> m_spare;
};

} // namespace Tarvock
