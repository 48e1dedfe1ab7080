#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace HarbrixUI {
class GlowSwitch;
class SettingsRow;
} // namespace HarbrixUI

namespace Tarvock {

class TarvockModel;

// The row that lets the draft's app claim its site's links through the link
// router: a switch, the claim's state as its detail, and a button to get or
// open the router where it stands in the way. Nothing shows while the
// draft has nothing to claim.
class ClaimSwitch final : public QWidget
{
    Q_OBJECT

public:
    // Made inside its parent: it shows and hides itself with the model, and
    // shown while it has none it would open as a window of its own.
    ClaimSwitch(TarvockModel *model, QWidget *parent);

    [[nodiscard]] HarbrixUI::SettingsRow *row() const { return m_row; }
    [[nodiscard]] HarbrixUI::GlowSwitch *glowSwitch() const { return m_switch; }
    // The router's button, when the row has one.
    [[nodiscard]] QAbstractButton *actionButton() const { return m_action; }

private:
    struct Shown
    {
        QString title;
        std::optional<QString> note;
        std::optional<std::pair<QString, QUrl>> action;

        bool operator==(const Shown &) const = default;
    };

    void follow();
    void build(const Shown &shown);
    void orderTabs();

    TarvockModel *m_model;
    std::optional<Shown> m_shown;
    HarbrixUI::SettingsRow *m_row = nullptr;
    HarbrixUI::GlowSwitch *m_switch = nullptr;
    QAbstractButton *m_action = nullptr;
};

} // namespace Tarvock
