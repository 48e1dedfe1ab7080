#pragma once

#include <QWidget>

class QScrollArea;

namespace HarbrixUI {
class FocusInView;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class AppPlace;
class ChooseIconButton;
class DraftFoot;
class DraftPlate;
class MakeProblem;
class NameAndAddress;
class TarvockModel;

// The layout the new-app and edit forms share: the draft's plate, name and
// icon buttons on the left; the title, name and address, place rows, a note
// and the problem line on the right; the footer along the bottom. It opens
// with the keys in the name. Escape cancels; Return presses the primary
// button, except in the address field, where it looks the site up.
class DraftForm : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { newApp, edit };

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] DraftPlate *plate() const { return m_plate; }
    [[nodiscard]] HarbrixUI::TextBlock *nameLine() const { return m_nameLine; }
    [[nodiscard]] ChooseIconButton *iconButtons() const { return m_iconButtons; }
    [[nodiscard]] HarbrixUI::TextBlock *titleLine() const { return m_title; }
    [[nodiscard]] NameAndAddress *nameAndAddress() const { return m_nameAndAddress; }
    [[nodiscard]] AppPlace *place() const { return m_place; }
    [[nodiscard]] HarbrixUI::TextBlock *note() const { return m_note; }
    [[nodiscard]] MakeProblem *problem() const { return m_problem; }
    [[nodiscard]] DraftFoot *foot() const { return m_foot; }
    // The fields under the title, which scroll when they outgrow the window.
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

protected:
    DraftForm(TarvockModel *model, Kind kind, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void follow();
    void followProblem();
    void selectName();

    TarvockModel *m_model;
    Kind m_kind;
    DraftPlate *m_plate;
    HarbrixUI::TextBlock *m_nameLine;
    ChooseIconButton *m_iconButtons;
    HarbrixUI::TextBlock *m_title;
    NameAndAddress *m_nameAndAddress;
    AppPlace *m_place;
    HarbrixUI::TextBlock *m_note;
    MakeProblem *m_problem;
    DraftFoot *m_foot;
    QScrollArea *m_scroll;
    HarbrixUI::FocusInView *m_focusInView;
};

// The form of a new app: "New app", the own-logins note, "Make App".
class NewAppView final : public DraftForm
{
    Q_OBJECT

public:
    explicit NewAppView(TarvockModel *model, QWidget *parent = nullptr)
        : DraftForm(model, Kind::newApp, parent)
    {}
};

// The form of an edited app: "Edit" and its stored name, the save note,
// "Save Changes" and "Move to Trash…".
class EditView final : public DraftForm
{
    Q_OBJECT

public:
    explicit EditView(TarvockModel *model, QWidget *parent = nullptr)
        : DraftForm(model, Kind::edit, parent)
    {}
};

} // namespace Tarvock
