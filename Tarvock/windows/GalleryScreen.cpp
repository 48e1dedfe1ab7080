/*
 * Builds the gallery screen: the address-or-name field with its problem text, the gallery grid and
 * a Back button that returns the model to the library screen. The field and the model mirror each
 * other. Typing writes to the model, and followField copies the model's text and problem back, so
 * changes made elsewhere show here too.
 */
#include "Tarvock/windows/GalleryScreen.h"

#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/GalleryGrid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

namespace {

constexpr int spaceAbove = 38;

} // namespace

GalleryScreen::GalleryScreen(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_field(new GlassField(Words::addressOrNamePrompt(), QStringLiteral("globe")))
    , m_problem(new TextBlock({}, Font::captionText(), Ink::secondary()))
    , m_grid(new GalleryGrid(model))
    , m_back(new PillButton(Words::back()))
{
    // Click focus lets a click on the screen's empty area take the focus.
    setFocusPolicy(Qt::ClickFocus);
    // The screens' frame: the window margins of 24 points, 38 more above.
    auto *column = new QVBoxLayout(this);
    const int margin = int(Space::xl);
    column->setContentsMargins(margin, int(Space::panel) + spaceAbove, margin, margin);
    column->setSpacing(0);

    column->addWidget(m_field);
    m_problem->setContentsMargins(int(Space::xs), int(Space::s), 0, 0);
    column->addWidget(m_problem);
    column->addSpacing(int(Space::l));
    column->addWidget(m_grid, 1);
    column->addSpacing(int(Space::m));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_back);
    column->addLayout(bottom);

    // Escape leaves wherever the focus is on this screen.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut fires only while the focus is in this screen or its children, so another
    // screen's Escape is not caught here.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, m_back, &QAbstractButton::click);
    // Back only sets the model's screen; this widget does not hide itself.
    connect(m_back, &QAbstractButton::clicked, model, [model] { model->setScreen(TarvockModel::Screen::library); });

    connect(m_field, &GlassField::textChanged, model, &TarvockModel::writeField);
    // The field keeps Return and reports it as submitted, so Return goes to submitField rather
    // than on to the grid.
    m_field->setKeepsReturn(true);
    connect(m_field, &GlassField::submitted, model, &TarvockModel::submitField);
    // Both signals run followField, since the text and the problem change separately.
    connect(model, &TarvockModel::fieldChanged, this, &GalleryScreen::followField);
    connect(model, &TarvockModel::fieldProblemChanged, this, &GalleryScreen::followField);
    // Shows the model's current field and problem from the start.
    followField();
}

void GalleryScreen::followField()
{
    // The check keeps the model's echo of the user's typing from being written back into the
    // field.
    if (m_field->text() != m_model->field())
        m_field->setText(m_model->field());
    // With no problem the text is hidden and emptied.
    m_problem->setVisible(m_model->fieldProblem().has_value());
    m_problem->setText(m_model->fieldProblem().value_or(QString()));
}

void GalleryScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Typing goes straight into the search.
    m_field->editor()->setFocus();
}

} // namespace Tarvock
