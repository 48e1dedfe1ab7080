/*
 * Builds the General settings tab as one body widget that is thrown away and made again whenever
 * the updates state, the login status or error, or the glass flag changes. rebuild picks
 * buildGlass or buildPlain by the glass flag. Each build fills the button pointers for the
 * controls it lays out, and rebuild then wires those buttons to the check callback, openLoginItems
 * and changeLogin. The login status is read from the system calls when the application itself
 * shows the tab and after every toggle of the switch. A failure leaves a message in m_loginError
 * that the next build shows.
 */
#include "HarbrixUI/frame/GeneralSettingsTab.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/DangerIconLabel.h"
#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/frame/GroupedForm.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/RowTitle.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsGlass.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "HarbrixUI/windows/SettingsSwitch.h"

#include <QVBoxLayout>

#include <exception>

namespace HarbrixUI {

namespace {

using namespace HarbrixKit;

// Icon name passed to each DangerIconLabel of the plain form, for the approval line and the error
// line.
const QString warning = QStringLiteral("exclamationmark.triangle.fill");

} // namespace

GeneralSettingsTab::GeneralSettingsTab(const UpdatesState &updates, bool offersLoginItem, QWidget *extra,
                                       QWidget *parent)
    : QWidget(parent)
    , m_updates(updates)
    , m_offersLoginItem(offersLoginItem)
    , m_extra(extra)
{
    // This column only ever holds the current body; rebuild casts layout() back to a box layout,
    // so the column must exist before the first rebuild.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Owned by the tab, not by any body, so deleting a body never takes the extra content with it.
    if (m_extra)
        m_extra->setParent(this);
    rebuild();
}

void GeneralSettingsTab::setUpdates(const UpdatesState &updates)
{
    m_updates = updates;
    rebuild();
}

void GeneralSettingsTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system; only shows made by the application read the
    // login status again and rebuild.
    if (event->spontaneous())
        return;
    // With no login item offered the status stays empty, which loginShownOn reads as off.
    if (m_offersLoginItem)
        m_login = macCallsOf(this).loginStatus();
    rebuild();
}

bool GeneralSettingsTab::event(QEvent *event)
{
    // The layout follows the glass flag of wherever the tab now sits.
    const bool moved = event->type() == Env::changeEvent() || event->type() == QEvent::ParentChange;
    // Compared with the flag of the last build, so moves that keep the same glass flag cost no
    // rebuild.
    if (moved && isSettingsGlass(this) != m_glass)
        rebuild();
    return QWidget::event(event);
}

bool GeneralSettingsTab::loginShownOn() const
{
    // An empty status, before the first read, shows the switch off.
    return m_login == LoginItem::Status::on || m_login == LoginItem::Status::needsApproval;
}

QString GeneralSettingsTab::updatesDetail() const
{
    return m_updates.configured ? Copy::Settings::updatesDetail() : Copy::Settings::updatesNotSetUp();
}

// The whole body is made again on every change, with the extra content
// carried over; the old body goes once its signals are done.
void GeneralSettingsTab::rebuild()
{
    // Read before building, so event() compares later moves against the layout actually built.
    m_glass = isSettingsGlass(this);
    if (m_body) {
        // The extra content sits in the old body's layout; taking it back first keeps the deferred
        // delete from destroying it with the body.
        if (m_extra)
            m_extra->setParent(this);
        // Hidden at once so the old body does not stay on screen beside the new one until
        // deleteLater runs.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    // Cleared so a control the new build leaves out reads as null; for example, the
    // open-login-items button exists only while approval is needed.
    m_loginSwitch = nullptr;
    m_openLoginItems = nullptr;
    m_check = nullptr;
    if (m_glass)
        buildGlass(m_body);
    else
        buildPlain(m_body);
    // Given cardShadowRoom() in the tab's own column so the cards' shadows are not clipped.
    addWithRoom(static_cast<QBoxLayout *>(layout()), m_body, cardShadowRoom());

    if (m_check) {
        // Set after every build, since the button is new each time; setUpdates with canCheck false
        // yields a disabled button.
        m_check->setEnabled(m_updates.canCheck);
        connect(m_check, &QAbstractButton::clicked, this, [this] {
            // Read from m_updates at click time, so an empty check function makes the click do
            // nothing.
            if (m_updates.check)
                m_updates.check();
        });
    }
    if (m_openLoginItems)
        connect(m_openLoginItems, &QAbstractButton::clicked, this, &GeneralSettingsTab::openLoginItems);
    // Connected after the build has set the switch's state, so that initial state never reaches
    // changeLogin.
    if (m_loginSwitch)
        connect(m_loginSwitch, &QAbstractButton::toggled, this, &GeneralSettingsTab::changeLogin);
}

void GeneralSettingsTab::buildGlass(QWidget *body)
{
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (m_extra)
        addWithRoom(column, m_extra, cardShadowRoom());
    if (m_offersLoginItem) {
        auto *card = new SettingsCard(std::nullopt);
        // In the glass layout the error shows inside the switch row; the plain form gives it a
        // line of its own.
        auto *login = new SettingsSwitch(Copy::Settings::openAtLogin(), m_loginError, loginShownOn());
        card->addRow(login);
        m_loginSwitch = login;
        if (m_login == LoginItem::Status::needsApproval) {
            auto *open = new PillButton(Copy::Settings::openLoginItems());
            card->addRow(new SettingsRow(Copy::Settings::needsApproval(), std::nullopt, open));
            m_openLoginItems = open;
        }
        addWithRoom(column, card, cardShadowRoom());
    }
    auto *updates = new SettingsCard(std::nullopt);
    auto *check = new PillButton(Copy::Settings::checkForUpdates());
    updates->addRow(new SettingsRow(Copy::Settings::updates(), updatesDetail(), check));
    m_check = check;
    addWithRoom(column, updates, cardShadowRoom());
}

void GeneralSettingsTab::buildPlain(QWidget *body)
{
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // The same spacing as between the form's sections, so the extra content sits like one more
    // section.
    column->setSpacing(int(GroupedForm::sectionSpacing));
    if (m_extra)
        addWithRoom(column, m_extra, cardShadowRoom());
    auto *form = new GroupedForm;
    if (m_offersLoginItem) {
        form->addSection();
        auto *login = new GlowSwitch(Copy::Settings::openAtLogin());
        login->setChecked(loginShownOn());
        form->addRow(login);
        m_loginSwitch = login;
        if (m_login == LoginItem::Status::needsApproval) {
            auto *open = new PillButton(Copy::Settings::openLoginItems());
            form->addRow(new DangerIconLabel(warning, Copy::Settings::needsApproval()), open);
            m_openLoginItems = open;
        }
        if (m_loginError)
            form->addRow(new DangerIconLabel(warning, *m_loginError));
    }
    form->addSection();
    auto *check = new PillButton(Copy::Settings::checkForUpdates());
    form->addRow(new RowTitle(Copy::Settings::updates(), updatesDetail()), check);
    m_check = check;
    column->addWidget(form);
    // The form keeps its natural height; room left over stays below it.
    column->addStretch();
}

// Without autostart settings to open, the login item's line says so.
void GeneralSettingsTab::openLoginItems()
{
    std::optional<QString> error;
    if (!macCallsOf(this).openLoginItems())
        error = Copy::Settings::loginItemsNotOpened();
    // A success also clears an earlier error, such as a failed toggle; an unchanged outcome, like
    // failing twice, keeps the body as it is.
    if (error == m_loginError)
        return;
    m_loginError = error;
    rebuild();
}

// The switch shows what the system reports afterwards, not what was asked.
void GeneralSettingsTab::changeLogin(bool on)
{
    const MacCalls calls = macCallsOf(this);
    try {
        // A thrown std::exception becomes the loginFailed message; a call that succeeds clears any
        // earlier error.
        calls.setLogin(on);
        m_loginError.reset();
    } catch (const std::exception &) {
        m_loginError = Copy::Settings::loginFailed();
    }
    // Read again whether or not setLogin threw, so after a failure the rebuilt switch goes back to
    // the system's state.
    m_login = calls.loginStatus();
    rebuild();
}

} // namespace HarbrixUI
