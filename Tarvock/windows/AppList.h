#pragma once

#include "SiteAppCore/record/MadeApp.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QSet>

namespace HarbrixUI {
class Arrive;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class AppRow;
class TarvockModel;

// The made apps on the library's card, a hairline between two rows, and
// their count under the card, in one scroll view. Rows are made only for the
// apps in view and one more beyond each edge, and are handed from app to app
// as the list scrolls, so a long library shows as quickly as a short one.
class AppList final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit AppList(TarvockModel *model, QWidget *parent = nullptr);

    // Rows keep their app; apps new to the list arrive with the kit's
    // entrance when their rows first show.
    void setApps(const QList<SiteAppCore::MadeApp> &apps);

    // The rows made for apps now, in the order of the apps.
    [[nodiscard]] QList<AppRow *> rows() const;
    [[nodiscard]] HarbrixUI::TextBlock *countLine() const { return m_count; }
    // A row's height with the hairline below it; 0 before the first row.
    [[nodiscard]] int rowPitch() const { return m_rowHeight + divider; }
    // Scrolls just far enough to show the row of the app at `index` whole.
    void showApp(int index);
    // Brings the row of the app with `bundleId` into view and gives its More
    // the focus; false when no app has it.
    bool focusMore(const QString &bundleId);

signals:
    // A new row, to be wired once.
    void rowMade(AppRow *row);
    // A row now shows a different app, or its app changed: follow its state.
    void rowBound(AppRow *row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static constexpr int divider = 1;

    [[nodiscard]] int cardHeight() const;
    void updateRange();
    void layoutRows();
    [[nodiscard]] int focusedIndex() const;
    void release(AppRow *row);
    AppRow *bind(int index);
    void orderTabs();
    void followFocus(QWidget *now);

    TarvockModel *m_model;
    QList<SiteAppCore::MadeApp> m_apps;
    // Rows are placed by bundle path, which no two apps share; what an app
    // keeps across rows (its entrance, its landing) goes by bundle identifier.
    QHash<QString, int> m_index;
    QHash<QString, AppRow *> m_live;
    QList<AppRow *> m_spare;
    QHash<AppRow *, QPointer<HarbrixUI::Arrive>> m_arrivals;
    QSet<QString> m_ids;
    QSet<QString> m_arriving;
    QSet<QString> m_landed;
    HarbrixUI::TextBlock *m_count;
    int m_rowHeight = 0;
    // Rows were bound or released since Tab last learnt their order; the
    // row measured first is bound before any layout.
    bool m_tabsStale = false;
};

} // namespace Tarvock
