#pragma once

#include <QWidget>

#include <optional>

namespace HarbrixUI {

class RowTitle;

// One settings row: a title with an optional detail line at the leading
// side and any control at the trailing edge, centred against the text. A
// plain widget holding a few controls there keeps the row's spacing and
// padding as its own margins, where their focus rings and glows show.
class SettingsRow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal verticalPadding = 12;
    static constexpr qreal spacing = 12;

    // `trailing`, when given, becomes the row's child.
    SettingsRow(const std::optional<QString> &title, const std::optional<QString> &detail,
                QWidget *trailing = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] RowTitle *rowTitle() const { return m_title; }
    [[nodiscard]] QWidget *trailing() const { return m_trailing; }

private:
    RowTitle *m_title;
    QWidget *m_trailing;
};

} // namespace HarbrixUI
