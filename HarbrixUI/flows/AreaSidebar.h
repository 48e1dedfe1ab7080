#pragma once

#include "HarbrixUI/motion/Binding.h"
#include "HarbrixUI/flows/FlowArea.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace HarbrixUI {

class AreaTile;

// The left-hand column of a flow shell window: one tile per area, top to
// bottom, picked with the mouse or Ctrl+1 to Ctrl+9. A busy area shows a
// progress strip on its tile, a count shows beside its title, and a new bump
// value pulses its tile. Each tile's frame in a given widget's coordinates
// can be reported, for flights towards it.
class AreaSidebar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int columnWidth = 72;
    static constexpr QSize tile{40, 32};

    using TileFrame = std::function<void(const QString &id, const QRectF &frame)>;

    // With a `dockSpace`, `tileFrame` hears of every tile's frame measured in
    // that widget's coordinates, first laid out and each time it changes:
    // when tiles move in the column and when the sidebar or any widget
    // between it and the dock space moves.
    AreaSidebar(const QList<FlowArea> &areas, Binding<QString> *selection, QWidget *dockSpace = nullptr,
                TileFrame tileFrame = {}, QWidget *parent = nullptr);

    // Tiles follow their area by id, so a reordered area keeps its tile.
    void setAreas(const QList<FlowArea> &areas);
    [[nodiscard]] const QList<FlowArea> &areas() const { return m_areas; }

    [[nodiscard]] AreaTile *tileOf(const QString &id) const;

    // The spoken form of a busy state.
    [[nodiscard]] static QString spoken(const std::optional<AreaBusy> &busy);
    // The width of a progress strip's fill for a share done.
    [[nodiscard]] static qreal stripFill(double share);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void pick(const QString &id);
    void follow();
    void watchAncestors();
    void reportFrames();

    QList<FlowArea> m_areas;
    QPointer<Binding<QString>> m_selection;
    QPointer<QWidget> m_dockSpace;
    TileFrame m_tileFrame;
    QHash<QString, QPointer<AreaTile>> m_tiles;
    QHash<QString, QRectF> m_reported;
    QList<QPointer<QWidget>> m_ancestors; // between the sidebar and the dock space
};

} // namespace HarbrixUI
