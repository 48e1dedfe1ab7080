#include "Tarvock/windows/OptionsView.h"

#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/GlassScrollBar.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/FocusHold.h"
#include "HarbrixUI/windows/FocusInView.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "SiteAppCore/record/SiteAddress.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/DraftPlate.h"
#include "Tarvock/windows/FormKeys.h"
#include "Tarvock/windows/LinkOptions.h"
#include "Tarvock/windows/MakeProblem.h"
#include "Tarvock/windows/PageOptions.h"
#include "Tarvock/windows/PasskeySwitch.h"
#include "Tarvock/windows/ShortcutOptions.h"
#include "Tarvock/windows/WindowOptions.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

namespace {

constexpr int spaceAbove = 38;
constexpr int plateSide = 44;
// The icon's artwork starts 100/1024 of its side in; the plate reaches back
// by that much so the artwork lines up with the column's edge.
constexpr int plateOverhang = 4;

} // namespace

OptionsView::OptionsView(TarvockModel *model, ReadyCheck passkeysReady, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_passkeysReady(passkeysReady ? std::move(passkeysReady) : ReadyCheck(&Tarvock::passkeysReady))
{
    setFocusPolicy(Qt::ClickFocus);
    FocusHold::keep(this);
    // The screens' frame: the window margins of 24 points, 38 more above.
    auto *column = new QVBoxLayout(this);
    const int margin = int(Space::xl);
    column->setContentsMargins(margin, int(Space::panel) + spaceAbove, margin, margin);
    column->setSpacing(int(Space::l));

    auto *header = new QHBoxLayout;
    header->setSpacing(int(Space::m));
    auto *plateFrame = new QWidget;
    plateFrame->setFixedSize(plateSide - plateOverhang, plateSide);
    m_plate = new DraftPlate(model, plateFrame);
    m_plate->setFixedSize(plateSide, plateSide);
    m_plate->move(-plateOverhang, 0);
    header->addWidget(plateFrame, 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_name = new TextBlock({}, Font::headline15(), Ink::primary());
    m_name->setMaximumLines(1);
    m_address = new TextBlock({}, Font::body13(), Ink::secondary());
    m_address->setMaximumLines(1);
    lines->addWidget(m_name);
    lines->addWidget(m_address);
    header->addLayout(lines, 1);
    header->addSpacing(int(Space::l));
    m_tabs = new ChipPicker(Words::moreOptions(), labels(allOptionsTabs()));
    header->addWidget(m_tabs, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    GlassScrollBar::install(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    FocusInView::keep(m_scroll);
    auto *page = new QWidget;
    m_tabColumn = new QVBoxLayout(page);
    // The scroll area reaches into the room beside and above it, and its
    // page keeps that room as margins (a scroll area's own margins are its
    // frame's), so the cards' shadows show whole. A
    // card ends only the short tabs, so the tabs are cut where they were below.
    const QMargins shadowRoom = cardShadowRoom();
    const QMargins scrollRoom(shadowRoom.left(), shadowRoom.top(), shadowRoom.right(), 0);
    m_tabColumn->setContentsMargins(scrollRoom);
    m_tabColumn->setSpacing(int(Space::l));
    m_tabColumn->addStretch();
    m_scroll->setWidget(page);
    // The scroll area paints its page by default; the backdrop shows through here.
    page->setAutoFillBackground(false);
    addWithRoom(column, m_scroll, scrollRoom);
    column->setStretchFactor(m_scroll, 1);

    m_problem = new MakeProblem(model, this);
    column->addWidget(m_problem);

    auto *foot = new QHBoxLayout;
    foot->setSpacing(int(Space::m));
    m_back = new PillButton(Words::back());
    m_saveNote = new TextBlock(Words::saveNote(), Font::body13(), Ink::secondary());
    m_saveNote->setMaximumLines(1);
    m_primary = new PillButton(QString(), {.prominent = true, .large = false});
    foot->addWidget(m_back, 0, Qt::AlignVCenter);
    foot->addWidget(m_saveNote, 1, Qt::AlignVCenter);
    foot->addStretch();
    foot->addWidget(m_primary, 0, Qt::AlignVCenter);
    column->addLayout(foot);

    connect(m_tabs, &ChipPicker::chosen, model,
            [model](int index) { model->setOptionsTab(allOptionsTabs().value(index, OptionsTab::window)); });
    connect(m_back, &QAbstractButton::clicked, this, &OptionsView::goBack);
    connect(m_primary, &QAbstractButton::clicked, model, [model] {
        if (model->canMake())
            (void)model->makeOrSave();
    });
    connect(model, &TarvockModel::optionsTabChanged, this, &OptionsView::showTab);
    for (auto changed : {&TarvockModel::draftChanged, &TarvockModel::editingChanged, &TarvockModel::makingChanged})
        connect(model, changed, this, &OptionsView::follow);
    // A name another app has is changed on the form.
    connect(model, &TarvockModel::makeProblemChanged, this, [this] {
        if (isVisible() && m_model->screen() == TarvockModel::Screen::options
            && m_model->makeProblem() == Words::nameTaken())
            goBack();
    });
    showTab();
    follow();
}

void OptionsView::follow()
{
    const std::optional<TarvockModel::Draft> &draft = m_model->draft();
    m_name->setText(draft ? draft->spec.name : QString());
    m_address->setText(draft ? SiteAppCore::displayAddress(draft->spec.address) : QString());
    m_saveNote->setVisible(m_model->saveRebuilds());
    m_primary->setText(m_model->editing() ? Words::saveChanges() : Words::makeApp());
    m_primary->setEnabled(m_model->canMake());
    m_back->setEnabled(!m_model->making());
}

void OptionsView::showTab()
{
    const OptionsTab tab = m_model->optionsTab();
    m_tabs->setSelectedIndex(int(allOptionsTabs().indexOf(tab)));
    delete m_content;
    switch (tab) {
    case OptionsTab::window:
        m_content = new WindowOptions(m_model, m_passkeysReady());
        break;
    case OptionsTab::page:
        m_content = new PageOptions(m_model);
        break;
    case OptionsTab::links:
        m_content = new LinkOptions(m_model);
        break;
    case OptionsTab::shortcut:
        m_content = new ShortcutOptions(m_model);
        break;
    }
    insertWithRoom(m_tabColumn, 0, m_content, cardShadowRoom());
    orderTabs();
}

void OptionsView::orderTabs()
{
    // A tab's controls are made after the foot's buttons: the buttons are
    // put after them for Tab, as they are read. Qt moves nothing to or
    // from a widget that takes no focus, nor from none.
    QWidget *last = nullptr;
    for (QWidget *next = m_content->nextInFocusChain(); next != m_content; next = next->nextInFocusChain()) {
        if (m_content->isAncestorOf(next) && next->focusPolicy() != Qt::NoFocus)
            last = next;
    }
    QWidget::setTabOrder(last, m_back);
    QWidget::setTabOrder(m_back, m_primary);
}

void OptionsView::goBack()
{
    m_model->setScreen(m_model->editing() ? TarvockModel::Screen::edit : TarvockModel::Screen::newApp);
}

void OptionsView::keyPressEvent(QKeyEvent *event)
{
    if (!pressFormKey(*event, m_back, m_primary))
        QWidget::keyPressEvent(event);
}

void OptionsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keys start where Tab would go first, on a control the person sees
    // has them; the screen itself draws no ring.
    for (QWidget *next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if (isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus();
}

} // namespace Tarvock
