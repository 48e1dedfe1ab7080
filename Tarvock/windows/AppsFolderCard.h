#pragma once

#include <QWidget>

namespace HarbrixUI {
class PillButton;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class TarvockModel;

// The settings card that shows where made apps go and lets the user choose
// another folder.
// Its card casts its shadow beyond it: lay it out with cardShadowRoom()
// (addWithRoom) to see it whole.
class AppsFolderCard final : public QWidget
{
    Q_OBJECT

public:
    explicit AppsFolderCard(TarvockModel *model, QWidget *parent = nullptr);

    // Lets the user choose another apps folder; a cancel changes nothing.
    void pickFolder();

    // The name the file manager shows for a folder path.
    [[nodiscard]] static QString folderName(const QString &path);

    [[nodiscard]] HarbrixUI::TextBlock *nameText() const { return m_name; }
    [[nodiscard]] HarbrixUI::PillButton *chooseButton() const { return m_choose; }

private:
    TarvockModel *m_model;
    HarbrixUI::TextBlock *m_name;
    HarbrixUI::PillButton *m_choose;
};

} // namespace Tarvock
