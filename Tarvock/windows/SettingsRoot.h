#pragma once

#include "HarbrixUI/frame/SettingsTab.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace HarbrixUI {
class AboutSettingsTab;
class AppContext;
class ChipPicker;
class GeneralSettingsTab;
} // namespace HarbrixUI

namespace Tarvock {

class AppsFolderCard;
class TarvockModel;
class Updater;

// The settings window's content, its tabs chosen in a chip row: the kit's
// General tab with the update driver's
// state and the apps-folder card, and its About tab with this
// application's line. The chosen tab is kept in the context's defaults.
class SettingsRoot final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int width = 500;

    // The context, model and driver must outlive the view.
    SettingsRoot(const HarbrixUI::AppContext &context, TarvockModel *model, Updater *updater, QWidget *parent = nullptr);

    [[nodiscard]] HarbrixUI::SettingsTab tab() const { return m_tab; }
    void setTab(HarbrixUI::SettingsTab tab);

    // The About tab's line: the tagline, then the block-list version when
    // one is installed, then the site-names notice when a gallery is loaded.
    [[nodiscard]] static QString aboutText(const TarvockModel &model, qint64 blockListVersion);
    // What the application fetches, in place of the kit's line for apps
    // that only look for updates.
    [[nodiscard]] static QString privacyText(const HarbrixUI::AppContext &context);

    [[nodiscard]] HarbrixUI::ChipPicker *picker() const { return m_picker; }
    [[nodiscard]] QStackedLayout *pages() const { return m_pages; }
    [[nodiscard]] HarbrixUI::GeneralSettingsTab *generalTab() const { return m_general; }
    [[nodiscard]] HarbrixUI::AboutSettingsTab *aboutTab() const { return m_about; }
    [[nodiscard]] AppsFolderCard *foldersCard() const { return m_folders; }
    [[nodiscard]] HarbrixUI::UpdatesState updates() const;

private:
    void rebuildAbout();
    void showPage();

    const HarbrixUI::AppContext &m_context;
    TarvockModel *m_model;
    QPointer<Updater> m_updater;
    HarbrixUI::SettingsTab m_tab;
    HarbrixUI::ChipPicker *m_picker;
    QStackedLayout *m_pages;
    HarbrixUI::GeneralSettingsTab *m_general;
    HarbrixUI::AboutSettingsTab *m_about = nullptr;
    AppsFolderCard *m_folders;
};

} // namespace Tarvock
