#include "Tarvock/windows/LibraryView.h"

#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Arrive.h"
#include "HarbrixUI/look/Shapes.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppRow.h"
#include "Tarvock/windows/FirstRunExample.h"
#include "Tarvock/windows/LibraryFoot.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

namespace {

constexpr int spaceAbove = 38;

// A one-point line across the card between two rows.
class Divider final : public QWidget
{
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Surface::hairline().resolve(this)); }
};

// The card behind the rows, painted by the list itself: as a graphics effect
// the kit's card would draw every row of a long list off screen for each frame.
class RowsCard final : public QWidget
{
public:
    RowsCard() = default;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        painter.fillPath(Shapes::rounded(area, Radius::card), Surface::card().resolve(this));
        QLinearGradient rim(area.topLeft(), area.bottomLeft());
        rim.setColorAt(0, Surface::cardHighlight().resolve(this));
        rim.setColorAt(1, Surface::cardStroke().resolve(this));
        Shapes::strokeRounded(painter, area, Radius::card, rim, 1);
    }
};

QWidget *page(QVBoxLayout *&column)
{
    auto *widget = new QWidget;
    column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return widget;
}

} // namespace

LibraryView::LibraryView(TarvockModel *model, GridMaker galleryGrid, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_galleryGrid(std::move(galleryGrid))
{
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
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(int(Space::s));
    m_card = new RowsCard;
    m_cardColumn = new QVBoxLayout(m_card);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(0);
    m_count = new TextBlock({}, Font::body13(), Ink::tertiary());
    contentColumn->addWidget(m_card);
    contentColumn->addWidget(m_count);
    contentColumn->addStretch();
    m_scroll->setWidget(content);
    // The scroll area paints its page by default; the backdrop shows through here.
    content->setAutoFillBackground(false);
    listColumn->addWidget(m_scroll, 1);
    m_foot = new LibraryFoot(model);
    listColumn->addWidget(m_foot);
    column->addWidget(m_listPage, 1);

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

    connect(m_field, &GlassField::textChanged, model, &TarvockModel::writeField);
    connect(m_field, &GlassField::submitted, model, &TarvockModel::submitField);
    connect(m_start, &QAbstractButton::clicked, model, &TarvockModel::showGallery);
    connect(m_foot, &LibraryFoot::updateAll, this, &LibraryView::updateAll);
    connect(model, &TarvockModel::fieldChanged, this, &LibraryView::followField);
    connect(model, &TarvockModel::fieldProblemChanged, this, &LibraryView::followField);
    connect(model, &TarvockModel::appsChanged, this, &LibraryView::followApps);
    connect(model, &TarvockModel::galleryChanged, this, &LibraryView::followApps);
    for (auto changed : {&TarvockModel::runningSetChanged, &TarvockModel::outdatedChanged,
                         &TarvockModel::justMadeChanged, &TarvockModel::updatingChanged,
                         &TarvockModel::makeProblemChanged, &TarvockModel::skippedLineChanged,
                         &TarvockModel::updateMarksChanged})
        connect(model, changed, this, &LibraryView::followStates);
    followField();
    followApps();
}

bool LibraryView::galleryHasEntries(const TarvockModel &model)
{
    return model.gallery() && !model.gallery()->pack.listed().isEmpty();
}

QList<AppRow *> LibraryView::rows() const
{
    QList<AppRow *> ordered;
    for (const SiteAppCore::MadeApp &app : m_model->apps()) {
        if (AppRow *row = m_rows.value(app.bundleId))
            ordered.append(row);
    }
    return ordered;
}

void LibraryView::followField()
{
    if (m_field->text() != m_model->field())
        m_field->setText(m_model->field());
    m_problem->setVisible(m_model->fieldProblem().has_value());
    m_problem->setText(m_model->fieldProblem().value_or(QString()));
}

void LibraryView::followApps()
{
    const QList<SiteAppCore::MadeApp> &apps = m_model->apps();
    // Rows keep their identity, and so their landed state, by bundle identifier.
    QHash<QString, AppRow *> kept;
    while (QLayoutItem *item = m_cardColumn->takeAt(0)) {
        if (item->widget() && !qobject_cast<AppRow *>(item->widget()))
            item->widget()->deleteLater();
        delete item;
    }
    for (int index = 0; index < apps.size(); ++index) {
        const SiteAppCore::MadeApp &app = apps.at(index);
        AppRow *row = m_rows.take(app.bundleId);
        if (row) {
            row->setApp(app);
        } else {
            row = new AppRow(m_model, app);
            arrive(row, index);
            connect(row, &AppRow::updateApp, this, &LibraryView::updateApp);
            connect(row, &AppRow::updateWithGalleryFix, this, &LibraryView::updateWithGalleryFix);
            connect(row, &AppRow::clearAsked, this, &LibraryView::clearAsked);
            connect(row, &AppRow::trashAsked, this, &LibraryView::trashAsked);
        }
        if (index > 0)
            m_cardColumn->addWidget(new Divider);
        m_cardColumn->addWidget(row);
        kept.insert(app.bundleId, row);
    }
    qDeleteAll(m_rows);
    m_rows = kept;
    m_count->setText(Words::appCount(apps.size()));
    followStates();
    chooseBody();
}

void LibraryView::followStates()
{
    for (AppRow *row : std::as_const(m_rows))
        row->follow(m_model->updateMarks());
    m_foot->follow();
}

void LibraryView::chooseBody()
{
    const bool entries = galleryHasEntries(*m_model);
    const bool empty = m_model->apps().isEmpty();
    m_field->setPrompt(entries ? Words::addressOrNamePrompt() : Words::pasteWebAddress());
    m_start->setVisible(!empty && entries);
    m_body = !empty ? Body::list : entries ? Body::gallery : Body::example;
    if (m_body == Body::gallery && !m_grid && m_galleryGrid) {
        m_grid = m_galleryGrid(m_model);
        m_galleryPage->layout()->addWidget(m_grid);
    }
    m_galleryPage->setVisible(m_body == Body::gallery);
    m_listPage->setVisible(m_body == Body::list);
    m_examplePage->setVisible(m_body == Body::example);
}

void LibraryView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // An empty library types straight into the field; otherwise the field
    // waits to be clicked.
    if (m_model->apps().isEmpty())
        m_field->editor()->setFocus();
    else
        setFocus();
}

} // namespace Tarvock
