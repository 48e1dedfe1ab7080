#pragma once

#include "HarbrixUI/windows/EmptyState.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace HarbrixUI {

class FileDrop;

// The large drop area of a FileDrop: an empty-state panel in a dashed rounded
// border that lights up in the accent while files hover over it, and that
// says `refusal` instead of `line` after a refused drop.
class FileDropSurface final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal radius = 24;

    FileDropSurface(FileDrop *drop, const QString &symbol, const QString &title, const QString &line,
                    const QString &refusal, const std::optional<EmptyState::Action> &action,
                    QWidget *parent = nullptr);

    [[nodiscard]] EmptyState *panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void follow();

    QPointer<FileDrop> m_drop;
    QString m_line;
    QString m_refusal;
    EmptyState *m_panel;
};

} // namespace HarbrixUI
