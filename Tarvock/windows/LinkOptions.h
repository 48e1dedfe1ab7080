#pragma once

#include <QWidget>

class QAbstractButton;

namespace HarbrixUI {
class GlassField;
class SettingsRow;
class SettingsSwitch;
} // namespace HarbrixUI

namespace Tarvock {

class ClaimSwitch;
class TarvockModel;

// The Links tab: which links stay inside the app, its claim on its site's
// links, and where its downloads go.
// Its cards cast their shadows beyond it: lay it out with cardShadowRoom()
// (addWithRoom) to see them whole.
class LinkOptions final : public QWidget
{
    Q_OBJECT

public:
    explicit LinkOptions(TarvockModel *model, QWidget *parent = nullptr);

    [[nodiscard]] HarbrixUI::SettingsSwitch *allLinksSwitch() const { return m_allLinks; }
    [[nodiscard]] HarbrixUI::GlassField *keptField() const { return m_kept; }
    [[nodiscard]] ClaimSwitch *claimSwitch() const { return m_claim; }
    [[nodiscard]] HarbrixUI::SettingsRow *downloadsRow() const { return m_downloads; }
    [[nodiscard]] QAbstractButton *chooseButton() const { return m_choose; }

private:
    void follow();
    void chooseDownloads();

    TarvockModel *m_model;
    HarbrixUI::SettingsSwitch *m_allLinks;
    HarbrixUI::GlassField *m_kept;
    ClaimSwitch *m_claim;
    HarbrixUI::SettingsRow *m_downloads;
    QAbstractButton *m_choose;
};

} // namespace Tarvock
