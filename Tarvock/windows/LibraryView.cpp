/*
 * Builds the library screen: the address field and its Start button, a problem line under them,
 * and then one of three pages (gallery, app list with foot, or first-run example), of which
 * chooseBody() shows only one. The model drives the screen. Field edits go to the model and come
 * back through followField(). App and gallery changes reload the list and choose the page. Status
 * signals refresh the rows and the foot through followStates(). The list reports rows it makes to
 * wireRow(), which connects each row's signals once, and rows it binds to followRow(). The gallery
 * grid is made the first time its page is chosen.
 */
#include "Tarvock/windows/LibraryView.h"

#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppList.h"
#include "Tarvock/windows/AppRow.h"
#include "Tarvock/windows/FirstRunExample.h"
#include "Tarvock/windows/GalleryGrid.h"
#include "Tarvock/windows/LibraryFoot.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

namespace {

// The extra top space, on top of the panel inset, above the field row.
constexpr int spaceAbove = 38;

// Makes an empty page whose column has no margins or spacing, and hands the column back through
// the reference so the caller can fill it; the page has no parent until it is added to a layout.
QWidget *page(QVBoxLayout *&column)
{
    auto *widget = new QWidget;
    column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return widget;
}

} // namespace

LibraryView::LibraryView(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    // Click focus lets showEvent() give focus to the view itself, which takes it off the field.
    setFocusPolicy(Qt::ClickFocus);
    // The screens' frame: the window margins of 24 points, 38 more above.
    auto *column = new QVBoxLayout(this);
    const int margin = int(Space::xl);
    column->setContentsMargins(margin, int(Space::panel) + spaceAbove, margin, margin);
    column->setSpacing(0);

    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(int(Space::m));
    m_field = new GlassField(Words::pasteWebAddress(), QStringLiteral("globe"));
    m_start = new PillButton(Words::startFromSiteTitle());
    fieldRow->addWidget(m_field, 1);
    fieldRow->addWidget(m_start);
    column->addLayout(fieldRow);

    m_problem = new TextBlock({}, Font::captionText(), Ink::secondary());
    m_problem->setContentsMargins(int(Space::xs), int(Space::s), 0, 0);
    column->addWidget(m_problem);

    QVBoxLayout *galleryColumn = nullptr;
    m_galleryPage = page(galleryColumn);
    galleryColumn->addSpacing(int(Space::l));
    column->addWidget(m_galleryPage, 1);

    QVBoxLayout *listColumn = nullptr;
    m_listPage = page(listColumn);
    listColumn->addSpacing(int(Space::l));
    m_list = new AppList(model);
    listColumn->addWidget(m_list, 1);
    // The foot gets this view as its parent at once, because its constructor runs follow(), which
    // may show it.
    m_foot = new LibraryFoot(model, this);
    // The footer's button sits at the page's bottom right: the footer and
    // the page reach into the window's margins there, so its glow shows whole.
    const int room = int(Space::l);
    addWithRoom(listColumn, m_foot, QMargins(0, 0, room, room));
    addWithRoom(column, m_listPage, QMargins(0, 0, room, room));
    // The stretch is set on the widget after addWithRoom() has placed it, so the list page takes
    // the height that is left.
    column->setStretchFactor(m_listPage, 1);

    QVBoxLayout *exampleColumn = nullptr;
    m_examplePage = page(exampleColumn);
    m_example = new FirstRunExample;
    // A little above the middle of the space below the field.
    exampleColumn->addSpacing(int(Space::xl));
    exampleColumn->addStretch(1);
    exampleColumn->addWidget(m_example);
    exampleColumn->addSpacing(int(Space::xl));
    exampleColumn->addStretch(1);
    exampleColumn->addSpacing(int(Space::xl));
    column->addWidget(m_examplePage, 1);

    // Each edit goes to the model, and fieldChanged comes back to followField(), which sets the
    // text only when it differs; this avoids a loop and a jumping cursor.
    connect(m_field, &GlassField::textChanged, model, &TarvockModel::writeField);
    m_field->setKeepsReturn(true);
    connect(m_field, &GlassField::submitted, model, &TarvockModel::submitField);
    connect(m_start, &QAbstractButton::clicked, model, &TarvockModel::showGallery);
    connect(m_foot, &LibraryFoot::updateAll, this, &LibraryView::updateAll);
    connect(m_list, &AppList::rowMade, this, &LibraryView::wireRow);
    connect(m_list, &AppList::rowBound, this, &LibraryView::followRow);
    connect(model, &TarvockModel::fieldChanged, this, &LibraryView::followField);
    connect(model, &TarvockModel::fieldProblemChanged, this, &LibraryView::followField);
    connect(model, &TarvockModel::appsChanged, this, &LibraryView::followApps);
    connect(model, &TarvockModel::galleryChanged, this, &LibraryView::followApps);
    // These seven signals change only the row marks and the foot, so they refresh those and leave
    // the list contents and the page alone.
    for (auto changed : {&TarvockModel::runningSetChanged, &TarvockModel::outdatedChanged,
                         &TarvockModel::justMadeChanged, &TarvockModel::updatingChanged,
                         &TarvockModel::makeProblemChanged, &TarvockModel::skippedLineChanged,
                         &TarvockModel::updateMarksChanged})
        connect(model, changed, this, &LibraryView::followStates);
    // Called directly so the screen matches the model before any signal arrives.
    followField();
    followApps();
}

bool LibraryView::galleryHasEntries(const TarvockModel &model)
{
    // A gallery that is set but lists nothing counts as having no entries, so an empty library
    // then shows the example.
    return model.gallery() && !model.gallery()->pack.listed().isEmpty();
}

QList<AppRow *> LibraryView::rows() const
{
    return m_list->rows();
}

HarbrixUI::TextBlock *LibraryView::countLine() const
{
    return m_list->countLine();
}

void LibraryView::followField()
{
    // The model's text is written back only when it differs, so an edit the model accepted does
    // not reset the field.
    if (m_field->text() != m_model->field())
        m_field->setText(m_model->field());
    m_problem->setVisible(m_model->fieldProblem().has_value());
    m_problem->setText(m_model->fieldProblem().value_or(QString()));
}

void LibraryView::followApps()
{
    // Rows are loaded first so that followStates() refreshes the new rows and the foot;
    // chooseBody() then picks the page from the same app list.
    m_list->setApps(m_model->apps());
    followStates();
    chooseBody();
}

void LibraryView::wireRow(AppRow *row)
{
    connect(row, &AppRow::updateApp, this, &LibraryView::updateApp);
    connect(row, &AppRow::updateWithGalleryFix, this, &LibraryView::updateWithGalleryFix);
    connect(row, &AppRow::clearAsked, this, &LibraryView::clearAsked);
    connect(row, &AppRow::trashAsked, this, &LibraryView::trashAsked);
}

void LibraryView::followRow(AppRow *row)
{
    row->follow(m_model->updateMarks());
}

void LibraryView::followStates()
{
    for (AppRow *row : m_list->rows())
        followRow(row);
    m_foot->follow();
}

void LibraryView::chooseBody()
{
    const bool entries = galleryHasEntries(*m_model);
    const bool empty = m_model->apps().isEmpty();
    m_field->setPrompt(entries ? Words::addressOrNamePrompt() : Words::pasteWebAddress());
    m_start->setVisible(!empty && entries);
    // Apps present give the list whatever the gallery holds; no apps with gallery entries give the
    // gallery; no apps and no entries give the example. Start shows only with apps and entries,
    // because an empty library already shows the gallery.
    m_body = !empty ? Body::list : entries ? Body::gallery : Body::example;
    // The grid is made once and is reused by later choices; the page's layout is the QVBoxLayout
    // that page() gave it.
    if (m_body == Body::gallery && !m_grid) {
        m_grid = new GalleryGrid(m_model);
        static_cast<QVBoxLayout *>(m_galleryPage->layout())->addWidget(m_grid, 1);
    }
    m_galleryPage->setVisible(m_body == Body::gallery);
    m_listPage->setVisible(m_body == Body::list);
    m_examplePage->setVisible(m_body == Body::example);
}

void LibraryView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Back from a form a row opened, the keys go back to that row's More;
    // its ring shows when the way back was by keys.
    const std::optional<TarvockModel::LibrarySpot> spot = m_model->librarySpot();
    // The spot is forgotten before it is used, so a later showing does not return focus to the
    // same row.
    m_model->forgetLibrarySpot();
    // When the row is gone and focusMore() finds no More to focus, the code goes on to choose
    // between the field and the view.
    if (spot && !spot->bundleId.isEmpty()
        && m_list->focusMore(spot->bundleId))
        return;
    // An empty library types straight into the field, and so does one come
    // back to from another screen; otherwise the field waits to be clicked.
    if (m_model->apps().isEmpty() || spot)
        m_field->editor()->setFocus();
    else
        setFocus();
}

} // namespace Tarvock
