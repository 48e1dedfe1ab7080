#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/motion/StateFace.h"
#include "SiteAppCore/packs/GalleryPack.h"
#include "SiteAppCore/record/MadeApp.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QMenu;

namespace HarbrixUI {
class Bump;
class MenuOpener;
class PillButton;
class StateSymbol;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class AppIconView;
class TarvockModel;

// One made app in the library: its icon, name and address, its state, the
// Update and Open buttons and the More menu. A list item for assistive
// technologies, named by the app and valued by its state.
class AppRow final : public QWidget, public HarbrixUI::AccessibleControl
{
    Q_OBJECT

public:
    enum class Update { none, app, galleryFix };

    // What the row shows of its app, worked out from the model.
    struct State
    {
        std::optional<HarbrixUI::StateFace> glyph;
        QString text; // empty: no state text
        Update update = Update::none;
        bool madeLast = false;

        bool operator==(const State &) const = default;
    };

    [[nodiscard]] static State stateOf(const TarvockModel &model, const SiteAppCore::MadeApp &app,
                                       const QHash<QString, HarbrixUI::StateFace> &marks);

    AppRow(TarvockModel *model, const SiteAppCore::MadeApp &app, QWidget *parent = nullptr);

    [[nodiscard]] const SiteAppCore::MadeApp &app() const { return m_app; }
    // Shows `app`; `landed` is what the list remembers of that app, since a
    // row is handed from app to app as the list scrolls.
    void setApp(const SiteAppCore::MadeApp &app, bool landed);
    // Shows the model's state with the update marks given.
    void follow(const QHash<QString, HarbrixUI::StateFace> &marks);

    [[nodiscard]] const State &state() const { return m_state; }
    [[nodiscard]] bool landed() const { return m_landed; }
    [[nodiscard]] AppIconView *icon() const { return m_icon; }
    [[nodiscard]] HarbrixUI::TextBlock *addressLine() const { return m_address; }
    // None until the row first shows a glyph.
    [[nodiscard]] HarbrixUI::StateSymbol *glyph() const { return m_glyph; }
    [[nodiscard]] HarbrixUI::TextBlock *stateLine() const { return m_stateLine; }
    [[nodiscard]] QAbstractButton *updateButton() const;
    [[nodiscard]] QAbstractButton *openButton() const;
    [[nodiscard]] QAbstractButton *moreButton() const { return m_more; }
    // The row's controls in the order Tab visits them.
    [[nodiscard]] QList<QWidget *> tabOrder() const;
    // The More menu, made when first needed.
    [[nodiscard]] QMenu *menu();

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    [[nodiscard]] QString accessibleLabel() const override;
    [[nodiscard]] QString accessibleValue() const override { return m_state.text; }

signals:
    void updateApp(const SiteAppCore::MadeApp &app);
    void updateWithGalleryFix(const SiteAppCore::MadeApp &app);
    void clearAsked(const SiteAppCore::MadeApp &app);
    void trashAsked(const SiteAppCore::MadeApp &app);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showApp();

    TarvockModel *m_model;
    SiteAppCore::MadeApp m_app;
    State m_state;
    bool m_landed = false;
    AppIconView *m_icon;
    HarbrixUI::TextBlock *m_name;
    HarbrixUI::TextBlock *m_address;
    HarbrixUI::StateSymbol *m_glyph = nullptr;
    HarbrixUI::TextBlock *m_stateLine;
    HarbrixUI::PillButton *m_update;
    HarbrixUI::PillButton *m_open;
    QAbstractButton *m_more;
    HarbrixUI::MenuOpener *m_opener;
    QMenu *m_menu = nullptr;
    HarbrixUI::Bump *m_bump = nullptr;
};

} // namespace Tarvock
