#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace HarbrixUI {

class GlassProgress;
class TextBlock;

// The one-line strip of a running task: what it is doing, a progress bar
// when the share done is known or marching dashes when it is not, and, when
// given, an extra button and a Stop button.
class BusyBar final : public QWidget
{
    Q_OBJECT

public:
    struct Also
    {
        QString title;
        std::function<void()> run;
    };

    struct Task
    {
        QString sentence;
        std::optional<double> value; // the share done, 0 to 1, when known
        std::function<void()> stop;  // none: no Stop button
        std::optional<Also> also;
        std::optional<QString> label; // the progress bar's title; the sentence when none
    };

    explicit BusyBar(const Task &task, QWidget *parent = nullptr);

    // Keeps the bar and its buttons where the task keeps its shape, so the
    // progress moves on rather than starting over.
    void setTask(const Task &task);

    [[nodiscard]] TextBlock *sentenceText() const { return m_sentence; }
    [[nodiscard]] GlassProgress *progress() const { return m_progress; }
    // The marching dashes of a task whose progress cannot be told.
    [[nodiscard]] QWidget *dashes() const { return m_dashes; }
    [[nodiscard]] QList<QAbstractButton *> buttons() const { return m_buttons; }

private:
    void build(const Task &task);

    Task m_task;
    TextBlock *m_sentence = nullptr;
    GlassProgress *m_progress = nullptr;
    QWidget *m_dashes = nullptr;
    QList<QAbstractButton *> m_buttons;
};

} // namespace HarbrixUI
