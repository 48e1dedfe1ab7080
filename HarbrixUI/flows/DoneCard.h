#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QClipboard;

namespace HarbrixUI {

class RollingNumber;
class SectionLabel;

// What a flow shell's work area shows when its task has finished: a drawn
// check, the result as a large number that counts up from zero, a sentence,
// a link that puts the result back when offered, the skipped items with a
// button that copies them, and the button that leads on (Return or Escape).
class DoneCard final : public QWidget
{
    Q_OBJECT

public:
    struct Skipped
    {
        QString name;
        QString reason;
    };

    struct SkippedAll
    {
        int count;
        std::function<QString()> copy;
    };

    struct Next
    {
        QString title;
        std::function<void()> run;
    };

    static constexpr int maximumWidth = 440;

    DoneCard(double value, std::function<QString(double)> text, const QString &line, const QList<Skipped> &skipped,
             const std::optional<SkippedAll> &skippedAll, QClipboard *pasteboard, std::function<void()> putBack,
             const Next &next, QWidget *parent = nullptr);

    [[nodiscard]] RollingNumber *number() const { return m_number; }
    [[nodiscard]] SectionLabel *skippedHeader() const { return m_header; }
    [[nodiscard]] QAbstractButton *copyButton() const { return m_copy; }
    [[nodiscard]] QAbstractButton *nextButton() const { return m_next; }
    // The "Changed your mind?" row; see-through without a way back.
    [[nodiscard]] QWidget *wayBack() const { return m_wayBack; }

    // Writes the skipped items to the pasteboard as plain text.
    void copySkipped();

protected:
    void showEvent(QShowEvent *event) override;

private:
    double m_value;
    std::function<QString(double)> m_text;
    QList<Skipped> m_skipped;
    std::optional<SkippedAll> m_skippedAll;
    QClipboard *m_pasteboard;
    bool m_counted = false;
    RollingNumber *m_number;
    SectionLabel *m_header = nullptr;
    QAbstractButton *m_copy = nullptr;
    QAbstractButton *m_next;
    QWidget *m_wayBack;
};

} // namespace HarbrixUI
