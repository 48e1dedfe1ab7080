#include "Tarvock/windows/SettingsRoot.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/frame/AboutSettingsTab.h"
#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/frame/DiagnosticsSheet.h"
#include "HarbrixUI/frame/GeneralSettingsTab.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/PackChecks.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/model/Updater.h"
#include "Tarvock/windows/AppsFolderCard.h"

#include <QSettings>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Tarvock {

namespace {

using HarbrixUI::SettingsTab;
namespace Words = SiteAppCore::TarvockWords;
namespace Copy = HarbrixKit::Copy;

int indexOf(SettingsTab tab)
{
    return tab == SettingsTab::about ? 1 : 0;
}

SettingsTab storedTab(const QSettings &defaults)
{
    const QString raw = defaults.value(QString::fromLatin1(HarbrixUI::SettingsTabs::storageKey)).toString();
    return HarbrixUI::SettingsTabs::fromRawValue(raw).value_or(SettingsTab::general);
}

// Pages sized by the one on show, so that the window's height follows it. A
// plain stack is as tall as its tallest page: its height for a width asks
// every page, shown or not.
class PageLayout final : public QStackedLayout
{
public:
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    QSize minimumSize() const override { return currentWidget() ? currentWidget()->minimumSizeHint() : QSize(); }
    bool hasHeightForWidth() const override { return currentWidget() && currentWidget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return currentWidget() ? currentWidget()->heightForWidth(width) : -1; }
};

} // namespace

SettingsRoot::SettingsRoot(const HarbrixUI::AppContext &context, TarvockModel *model, Updater *updater,
                           QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_model(model)
    , m_updater(updater)
    , m_tab(storedTab(context.defaults()))
    , m_picker(new HarbrixUI::ChipPicker(Copy::Settings::tabGeneral(),
                                         {Copy::Settings::tabGeneral(), Copy::Settings::tabAbout()}))
    , m_pages(new PageLayout)
{
    setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    const int edge = int(HarbrixUI::Space::panel);
    column->setContentsMargins(edge, edge, edge, edge);
    column->setSpacing(int(HarbrixUI::Space::l));
    column->addWidget(m_picker, 0, Qt::AlignHCenter);
    auto *pages = new QWidget;
    pages->setLayout(m_pages);
    m_pages->setContentsMargins(0, 0, 0, 0);
    // The pages reach into the room around them and keep it as their own
    // margins (a stack fills its whole rect with the page on show), so the
    // cards' shadows show whole.
    HarbrixUI::addWithRoom(column, pages, HarbrixUI::cardShadowRoom());
    pages->setContentsMargins(0, 0, 0, 0);

    m_folders = new AppsFolderCard(model);
    m_general = new HarbrixUI::GeneralSettingsTab(updates(), false, m_folders);
    m_general->setContentsMargins(HarbrixUI::cardShadowRoom());
    m_pages->addWidget(m_general);
    rebuildAbout();
    m_picker->setSelectedIndex(indexOf(m_tab));
    showPage();

    connect(m_picker, &HarbrixUI::ChipPicker::selectedIndexChanged, this,
            [this](int index) { setTab(index == 1 ? SettingsTab::about : SettingsTab::general); });
    if (updater)
        connect(updater, &Updater::canCheckChanged, this, [this] { m_general->setUpdates(updates()); });
    connect(model, &TarvockModel::galleryChanged, this, &SettingsRoot::rebuildAbout);
}

void SettingsRoot::setTab(SettingsTab tab)
{
    // The tab is stored first: the page, and whoever follows the picker, read it.
    if (tab != m_tab) {
        m_tab = tab;
        m_context.defaults().setValue(QString::fromLatin1(HarbrixUI::SettingsTabs::storageKey),
                                      HarbrixUI::SettingsTabs::rawValue(tab));
    }
    m_picker->setSelectedIndex(indexOf(tab));
    showPage();
}

HarbrixUI::UpdatesState SettingsRoot::updates() const
{
    HarbrixUI::UpdatesState state;
    if (!m_updater)
        return state;
    state.configured = m_updater->controller() != nullptr;
    state.canCheck = m_updater->canCheck();
    state.check = m_updater->checkAction();
    return state;
}

QString SettingsRoot::aboutText(const TarvockModel &model, qint64 blockListVersion)
{
    QString text = Words::tagline();
    if (blockListVersion >= 1)
        text += u'\n' + Words::blockListVersion(blockListVersion);
    if (model.gallery())
        text += u'\n' + Words::siteNamesNotice();
    return text;
}

QString SettingsRoot::privacyText(const HarbrixUI::AppContext &context)
{
    // The list of the maker's other apps is fetched only from a set address.
    std::optional<QString> otherAppsBox;
    if (context.config().boxAppsURL())
        otherAppsBox = context.product().boxName;
    return Words::privacyLine(otherAppsBox);
}

// The About tab takes its line when made, so a new gallery makes it again.
void SettingsRoot::rebuildAbout()
{
    auto *about = new HarbrixUI::AboutSettingsTab(m_context, aboutText(*m_model, PackChecks::blockListVersion()),
                                                  privacyText(m_context), true, {});
    about->setContentsMargins(HarbrixUI::cardShadowRoom());
    m_pages->insertWidget(1, about);
    if (m_about) {
        m_pages->removeWidget(m_about);
        m_about->deleteLater();
    }
    m_about = about;
    showPage();
}

void SettingsRoot::showPage()
{
    m_pages->setCurrentIndex(indexOf(m_tab));
    m_pages->invalidate();
}

} // namespace Tarvock
