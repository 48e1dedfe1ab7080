#pragma once

#include <QDateTime>
#include <QWidget>

#include <optional>

class QDateTimeEdit;

namespace HarbrixUI {

// A date, or a date and a time, typed in place: the platform's date editor
// in its plain text style (no stepper, no calendar) in a glass frame, ringed
// in the accent as a field is while it has the focus. It keeps its natural
// size.
class GlassDatePicker final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal padding = 8;
    static constexpr qreal minimumHeight = 28;
    static constexpr qreal cornerRadius = 8;

    // `earliest` is the first moment that can be chosen, none for no limit;
    // with `time` the hour and minute are edited as well as the day.
    GlassDatePicker(const QString &title, const QDateTime &selection, const std::optional<QDateTime> &earliest,
                    bool time, QWidget *parent = nullptr);

    [[nodiscard]] QDateTime selection() const;
    // Shows `selection`; the same moment again leaves the editor alone.
    void setSelection(const QDateTime &selection);
    void setEarliest(const std::optional<QDateTime> &earliest);

    [[nodiscard]] QDateTimeEdit *editor() const { return m_editor; }

signals:
    // After each change the user makes.
    void picked(const QDateTime &selection);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateLook();

    QDateTimeEdit *m_editor;
    bool m_setting = false;
};

} // namespace HarbrixUI
