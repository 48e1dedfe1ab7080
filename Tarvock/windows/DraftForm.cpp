#include "Tarvock/windows/DraftForm.h"

#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/GlassScrollBar.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/FocusHold.h"
#include "HarbrixUI/windows/FocusInView.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppPlace.h"
#include "Tarvock/windows/ChooseIconButton.h"
#include "Tarvock/windows/DraftFoot.h"
#include "Tarvock/windows/DraftPlate.h"
#include "Tarvock/windows/FormKeys.h"
#include "Tarvock/windows/MakeProblem.h"
#include "Tarvock/windows/NameAndAddress.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

namespace {

constexpr int spaceAbove = 38;
constexpr int plateColumnWidth = 176;
constexpr int nameWidth = 160;
// Room around a focused control for its focus ring.
constexpr int focusRoom = 4;

} // namespace

DraftForm::DraftForm(TarvockModel *model, Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_kind(kind)
    , m_plate(new DraftPlate(model))
    , m_nameLine(new TextBlock({}, Font::headline15(), Ink::primary()))
    , m_iconButtons(new ChooseIconButton(model))
    , m_title(new TextBlock({}, Font::headline15(), Ink::primary()))
    , m_nameAndAddress(new NameAndAddress(model))
    , m_place(new AppPlace(model))
    , m_note(new TextBlock(kind == Kind::newApp ? Words::ownLoginsNote() : Words::saveNote(), Font::body13(),
                           Ink::secondary()))
    , m_problem(new MakeProblem(model, this))
    , m_foot(new DraftFoot(model, kind == Kind::newApp ? Words::makeApp() : Words::saveChanges(), true))
{
    setFocusPolicy(Qt::ClickFocus);
    FocusHold::keep(this);
    m_nameLine->setMaximumLines(2);
    m_nameLine->setAlignment(Qt::AlignHCenter);
    m_nameLine->setFixedWidth(nameWidth);
    m_title->setHeading(true);

    // The screens' frame: the window margins of 24 points, 38 more above.
    auto *column = new QVBoxLayout(this);
    const int margin = int(Space::xl);
    column->setContentsMargins(margin, int(Space::panel) + spaceAbove, margin, margin);
    column->setSpacing(0);

    auto *row = new QHBoxLayout;
    row->setSpacing(int(Space::xl));
    auto *plateSide = new QWidget;
    plateSide->setFixedWidth(plateColumnWidth);
    auto *plateColumn = new QVBoxLayout(plateSide);
    plateColumn->setContentsMargins(0, 0, 0, 0);
    plateColumn->setSpacing(int(Space::m));
    plateColumn->addWidget(m_plate, 0, Qt::AlignHCenter);
    plateColumn->addWidget(m_nameLine, 0, Qt::AlignHCenter);
    // The icon's buttons, last in the plate's side, and that side reach
    // into the room around them, so the ring of the button at their edges
    // shows whole.
    const QMargins ringRoom(focusRoom, focusRoom, focusRoom, focusRoom);
    addWithRoom(plateColumn, m_iconButtons, ringRoom);
    plateColumn->setAlignment(m_iconButtons, Qt::AlignHCenter);
    addWithRoom(row, plateSide, QMargins(0, 0, 0, focusRoom));
    row->setAlignment(plateSide, Qt::AlignTop);

    // Only the fields scroll when the notes and the problem line outgrow
    // the window; the plate, the title and the footer stay in place.
    auto *formColumn = new QVBoxLayout;
    formColumn->setSpacing(int(Space::l));
    formColumn->addWidget(m_title);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    GlassScrollBar::install(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *fields = new QWidget;
    auto *fieldColumn = new QVBoxLayout(fields);
    // The scroll area reaches into the room beside and above it, and its
    // page keeps that room as margins (a scroll area's own margins are its
    // frame's), so the cards' shadows show whole. No
    // card ends the page, so the fields are cut where they were below.
    const QMargins shadowRoom = cardShadowRoom();
    const QMargins scrollRoom(shadowRoom.left(), shadowRoom.top(), shadowRoom.right(), 0);
    fieldColumn->setContentsMargins(scrollRoom);
    fieldColumn->setSpacing(int(Space::l));
    addWithRoom(fieldColumn, m_nameAndAddress, shadowRoom);
    addWithRoom(fieldColumn, m_place, shadowRoom);
    fieldColumn->addWidget(m_note);
    fieldColumn->addWidget(m_problem);
    fieldColumn->addStretch(1);
    m_scroll->setWidget(fields);
    // The scroll area paints its page by default; the backdrop shows through here.
    fields->setAutoFillBackground(false);
    addWithRoom(formColumn, m_scroll, scrollRoom);
    formColumn->setStretchFactor(m_scroll, 1);
    row->addLayout(formColumn, 1);
    column->addLayout(row, 1);

    column->addSpacing(int(Space::xl));
    // The footer reaches into the margins around it, so its buttons' glows show whole.
    const int room = int(Space::l);
    addWithRoom(column, m_foot, QMargins(room, room, room, room));

    // The problem line is kept in view each time the layout places it; the
    // lines above it settle their heights over more than one pass.
    m_problem->installEventFilter(this);
    m_focusInView = FocusInView::keep(m_scroll);

    for (auto changed : {&TarvockModel::draftChanged, &TarvockModel::editingChanged,
                         &TarvockModel::makeProblemChanged})
        connect(model, changed, this, &DraftForm::follow);
    connect(model, &TarvockModel::makeProblemChanged, this, &DraftForm::followProblem);
    follow();
}

void DraftForm::follow()
{
    const std::optional<TarvockModel::Draft> &draft = m_model->draft();
    m_nameLine->setText(draft ? draft->spec.name : QString());
    if (m_kind == Kind::newApp) {
        m_title->setText(Words::newApp());
        m_note->setVisible(!m_model->makeProblem());
    } else {
        // The title keeps the stored name while the draft's name changes.
        const std::optional<SiteAppCore::MadeApp> &editing = m_model->editing();
        m_title->setText(Words::editTitle(editing ? editing->spec.name : QString()));
        m_note->setVisible(m_model->saveRebuilds());
    }
}

void DraftForm::followProblem()
{
    // A name another app has is for the person to change: the keys go to
    // the name, wholly selected, wherever they were.
    if (!isVisible() || m_model->makeProblem() != Words::nameTaken())
        return;
    selectName();
}

void DraftForm::selectName()
{
    QLineEdit *name = m_nameAndAddress->nameField()->editor();
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
}

bool DraftForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_problem && m_model->makeProblem()) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            QTimer::singleShot(0, this, [this] {
                m_scroll->ensureWidgetVisible(m_problem, 0, 0);
                // A taken name is mended in the Name field, which has the
                // keys: it stays in view all the same.
                if (m_model->makeProblem() == Words::nameTaken())
                    m_focusInView->showFocus();
            });
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DraftForm::keyPressEvent(QKeyEvent *event)
{
    if (!pressFormKey(*event, m_foot->cancelButton(), m_foot->primaryButton()))
        QWidget::keyPressEvent(event);
}

void DraftForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // However the form was opened, typing goes to the name, wholly
    // selected so that it is replaced, as renaming is what comes first.
    selectName();
}

} // namespace Tarvock
