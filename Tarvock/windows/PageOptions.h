#pragma once

#include <QWidget>

namespace HarbrixUI {
class ChipPicker;
class GlassField;
class GlassStepper;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class CodeField;
class TarvockModel;

// The Page tab: zoom, the browser the app says it is, and the user's own
// CSS and script.
// Its cards cast their shadows beyond it: lay it out with cardShadowRoom()
// (addWithRoom) to see them whole.
class PageOptions final : public QWidget
{
    Q_OBJECT

public:
    explicit PageOptions(TarvockModel *model, QWidget *parent = nullptr);

    [[nodiscard]] HarbrixUI::GlassStepper *zoomStepper() const { return m_zoom; }
    [[nodiscard]] HarbrixUI::ChipPicker *agentPicker() const { return m_agent; }
    [[nodiscard]] HarbrixUI::GlassField *agentField() const { return m_agentField; }
    [[nodiscard]] CodeField *cssField() const { return m_css; }
    [[nodiscard]] CodeField *scriptField() const { return m_script; }
    [[nodiscard]] HarbrixUI::TextBlock *note() const { return m_note; }

private:
    void follow();

    TarvockModel *m_model;
    HarbrixUI::GlassStepper *m_zoom;
    HarbrixUI::ChipPicker *m_agent;
    QWidget *m_agentRow;
    HarbrixUI::GlassField *m_agentField;
    CodeField *m_css;
    CodeField *m_script;
    HarbrixUI::TextBlock *m_note;
};

} // namespace Tarvock
