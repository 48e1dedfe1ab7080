#pragma once

#include "SiteAppCore/record/MadeApp.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace HarbrixUI {
class GlassField;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class AppList;
class AppRow;
class FirstRunExample;
class LibraryFoot;
class TarvockModel;

// The screen the main window opens on: the address-or-name field, and under
// it the made apps in a card with their count and the foot, or for an empty
// library the gallery grid or the first-run example.
class LibraryView final : public QWidget
{
    Q_OBJECT

public:
    enum class Body { gallery, list, example };

    using GridMaker = std::function<QWidget *(TarvockModel *model)>;

    // `galleryGrid` makes the grid of starter sites shown for an empty
    // library while the gallery has shown entries.
    explicit LibraryView(TarvockModel *model, GridMaker galleryGrid = {}, QWidget *parent = nullptr);

    [[nodiscard]] Body body() const { return m_body; }
    [[nodiscard]] HarbrixUI::GlassField *field() const { return m_field; }
    [[nodiscard]] QAbstractButton *startButton() const { return m_start; }
    [[nodiscard]] HarbrixUI::TextBlock *problemLine() const { return m_problem; }
    [[nodiscard]] QList<AppRow *> rows() const;
    [[nodiscard]] HarbrixUI::TextBlock *countLine() const;
    [[nodiscard]] AppList *list() const { return m_list; }
    [[nodiscard]] LibraryFoot *foot() const { return m_foot; }
    [[nodiscard]] FirstRunExample *example() const { return m_example; }

    // True when the gallery is set and has shown entries.
    [[nodiscard]] static bool galleryHasEntries(const TarvockModel &model);

signals:
    // The operations the rows and the foot start.
    void updateApp(const SiteAppCore::MadeApp &app);
    void updateWithGalleryFix(const SiteAppCore::MadeApp &app);
    void updateAll();
    void clearAsked(const SiteAppCore::MadeApp &app);
    void trashAsked(const SiteAppCore::MadeApp &app);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followApps();
    void followStates();
    void followRow(AppRow *row);
    void wireRow(AppRow *row);
    void followField();
    void chooseBody();

    TarvockModel *m_model;
    GridMaker m_galleryGrid;
    Body m_body = Body::list;
    HarbrixUI::GlassField *m_field;
    QAbstractButton *m_start;
    HarbrixUI::TextBlock *m_problem;
    QWidget *m_galleryPage;
    QWidget *m_grid = nullptr;
    QWidget *m_listPage;
    AppList *m_list;
    LibraryFoot *m_foot;
    QWidget *m_examplePage;
    FirstRunExample *m_example;
};

} // namespace Tarvock
