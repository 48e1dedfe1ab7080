#pragma once

#include <QWidget>

#include <functional>

namespace HarbrixUI {

class ChipPicker;
class TabScroll;
class TextBlock;

// The kit's glass settings content: a header with the application's icon,
// its name and the tab chips, and below it the chosen tab's content in a
// scroll area as tall as the content until the screen runs out, all on the
// kit's backdrop. Everything inside reads as settings glass.
class SettingsShell final : public QWidget
{
    Q_OBJECT

public:
    // Builds the content of the tab at an index; called anew on each switch.
    using MakeContent = std::function<QWidget *(int tab)>;

    static constexpr qreal headerHeight = 30;
    static constexpr qreal headerLeading = 84;
    static constexpr qreal edge = 18;
    static constexpr qreal iconSide = 24;

    SettingsShell(const QString &name, const QStringList &tabs, int selected, MakeContent content, qreal width,
                  QWidget *parent = nullptr);

    [[nodiscard]] int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

    [[nodiscard]] ChipPicker *tabPicker() const { return m_picker; }
    [[nodiscard]] TabScroll *tabScroll() const { return m_scroll; }
    [[nodiscard]] TextBlock *nameText() const { return m_name; }

signals:
    void selectedIndexChanged(int index);

private:
    MakeContent m_content;
    int m_selected;
    TextBlock *m_name;
    ChipPicker *m_picker;
    TabScroll *m_scroll;
};

} // namespace HarbrixUI
