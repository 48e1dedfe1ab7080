#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace HarbrixUI {
class ChipPicker;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class DraftPlate;
class MakeProblem;
class TarvockModel;

// The options screen: the draft's settings that the forms leave out, on the
// Window, Page, Links and Shortcut tabs, with Back to the form it came from
// and the form's primary button. Shown, it gives the keys to its first
// control. Escape goes back; Return, outside the text boxes and off the
// buttons, presses the primary button.
class OptionsView final : public QWidget
{
    Q_OBJECT

public:
    using ReadyCheck = std::function<bool()>;

    // `passkeysReady` is asked each time the Window tab is built.
    explicit OptionsView(TarvockModel *model, ReadyCheck passkeysReady = {}, QWidget *parent = nullptr);

    [[nodiscard]] DraftPlate *plate() const { return m_plate; }
    [[nodiscard]] HarbrixUI::TextBlock *nameLine() const { return m_name; }
    [[nodiscard]] HarbrixUI::TextBlock *addressLine() const { return m_address; }
    [[nodiscard]] HarbrixUI::ChipPicker *tabPicker() const { return m_tabs; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    // The content of the selected tab: WindowOptions, PageOptions,
    // LinkOptions or ShortcutOptions.
    [[nodiscard]] QWidget *tabContent() const { return m_content; }
    [[nodiscard]] MakeProblem *problem() const { return m_problem; }
    [[nodiscard]] QAbstractButton *backButton() const { return m_back; }
    [[nodiscard]] HarbrixUI::TextBlock *saveNote() const { return m_saveNote; }
    [[nodiscard]] QAbstractButton *primaryButton() const { return m_primary; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void follow();
    void showTab();
    void orderTabs();
    void goBack();

    TarvockModel *m_model;
    ReadyCheck m_passkeysReady;
    DraftPlate *m_plate;
    HarbrixUI::TextBlock *m_name;
    HarbrixUI::TextBlock *m_address;
    HarbrixUI::ChipPicker *m_tabs;
    QScrollArea *m_scroll;
    QVBoxLayout *m_tabColumn;
    QWidget *m_content = nullptr;
    MakeProblem *m_problem;
    QAbstractButton *m_back;
    HarbrixUI::TextBlock *m_saveNote;
    QAbstractButton *m_primary;
};

} // namespace Tarvock
