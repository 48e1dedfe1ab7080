#include "Tarvock/windows/SettingsWindow.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/windows/KeepOnScreen.h"
#include "Tarvock/windows/SettingsRoot.h"

#include <QVBoxLayout>

namespace Tarvock {

SettingsWindow::SettingsWindow(const HarbrixUI::AppContext &context, TarvockModel *model, Updater *updater,
                               QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_root(new SettingsRoot(context, model, updater))
{
    setObjectName(QStringLiteral("settings"));
    HarbrixUI::setAccent(this, context.accent());
    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    // The window takes the size of the tab on show.
    window->setSizeConstraint(QLayout::SetFixedSize);
    auto *backdrop = new HarbrixUI::Backdrop;
    window->addWidget(backdrop);
    auto *column = new QVBoxLayout(backdrop);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_root);
    connect(m_root->picker(), &HarbrixUI::ChipPicker::selectedIndexChanged, this, &SettingsWindow::followTab);
    followTab();
    // It grows with a taller tab, and moves up rather than past the screen's foot.
    HarbrixUI::keepOnScreen(this);
    // Escape puts the settings away, as it does a desktop's settings window.
    new HarbrixUI::KeyClaim(this, HarbrixUI::KeyClaim::Rank::window, {QKeySequence(Qt::Key_Escape)}, [this] { close(); });
}

void SettingsWindow::followTab()
{
    namespace Settings = HarbrixKit::Copy::Settings;
    setWindowTitle(m_root->tab() == HarbrixUI::SettingsTab::about ? Settings::tabAbout() : Settings::tabGeneral());
}

} // namespace Tarvock
