#pragma once

#include "SiteAppCore/record/MadeApp.h"

#include <QWidget>

#include <optional>

class QAbstractButton;

namespace HarbrixUI {
class TextBlock;
}

namespace Tarvock {

class TarvockModel;

// The forms' footer: More Options, Move to Trash… while an app is edited,
// the status text, Cancel and the primary button.
class DraftFoot final : public QWidget
{
    Q_OBJECT

public:
    DraftFoot(TarvockModel *model, const QString &primary, bool options, QWidget *parent = nullptr);

    [[nodiscard]] QAbstractButton *moreOptionsButton() const { return m_moreOptions; }
    [[nodiscard]] QAbstractButton *trashButton() const { return m_trash; }
    [[nodiscard]] HarbrixUI::TextBlock *status() const { return m_status; }
    [[nodiscard]] QAbstractButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QAbstractButton *primaryButton() const { return m_primary; }

private:
    void follow();
    void askTrash();

    TarvockModel *m_model;
    QAbstractButton *m_moreOptions;
    QAbstractButton *m_trash;
    HarbrixUI::TextBlock *m_status;
    QAbstractButton *m_cancel;
    QAbstractButton *m_primary;
    // The edited app as last shown: Move to Trash… names this one.
    std::optional<SiteAppCore::MadeApp> m_shownApp;
};

} // namespace Tarvock
