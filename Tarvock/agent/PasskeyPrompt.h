#pragma once

#include <QObject>
#include <QRectF>

class QProcess;

namespace Tarvock {

inline constexpr char promptOption[] = "--passkey-prompt";
// The prompt process's exit status when the user cancels.
inline constexpr int promptCancelStatus = 1;

// The prompt a security-key request shows while it waits for the user.
class PasskeyPrompt : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Shows the prompt for `anchor` (screen coordinates; empty: centred).
    virtual void show(const QRectF &anchor) = 0;
    virtual void hide() = 0;

signals:
    // The user asked to stop waiting.
    void cancelled();
};

// The prompt as a process of its own, this executable with "--passkey-prompt":
// the agent itself never builds a window, so it stays small while idle. The
// prompt process ends with status 1 when the user cancels.
class PromptProcess : public PasskeyPrompt
{
    Q_OBJECT

public:
    explicit PromptProcess(QObject *parent = nullptr);
    ~PromptProcess() override;

    void show(const QRectF &anchor) override;
    void hide() override;

private:
    QProcess *m_process = nullptr;
};

// Runs the prompt and leaves the process when the arguments begin with
// "--passkey-prompt" (then x, y, width, height); otherwise returns at once.
void runPromptIfRequested(int argc, char **argv);

} // namespace Tarvock
