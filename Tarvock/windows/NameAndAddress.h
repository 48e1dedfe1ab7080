#pragma once

#include <QWidget>

namespace HarbrixUI {
class GlassField;
class RowTitle;
} // namespace HarbrixUI

namespace Tarvock {

class TarvockModel;

// The card with the draft's Name and Address fields; the Address row's
// detail tells what the last look-up found wrong.
// Its card casts its shadow beyond it: lay it out with cardShadowRoom()
// (addWithRoom) to see it whole.
class NameAndAddress final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fieldWidth = 260;

    explicit NameAndAddress(TarvockModel *model, QWidget *parent = nullptr);

    [[nodiscard]] HarbrixUI::GlassField *nameField() const { return m_name; }
    [[nodiscard]] HarbrixUI::GlassField *addressField() const { return m_address; }
    [[nodiscard]] HarbrixUI::RowTitle *addressTitle() const { return m_addressTitle; }

private:
    void follow();

    TarvockModel *m_model;
    HarbrixUI::GlassField *m_name;
    HarbrixUI::GlassField *m_address;
    HarbrixUI::RowTitle *m_addressTitle;
};

} // namespace Tarvock
