/*
 * Shows the passkey prompt as a child process that runs this executable again with the prompt
 * option and the anchor's four numbers. It turns the child's cancel exit status into the cancelled
 * signal; show and hide keep at most one child per object.
 */
#include "Tarvock/agent/PasskeyPrompt.h"

#include <QCoreApplication>
#include <QProcess>


namespace Tarvock {

namespace {

QString promptArgument()
{
    return QString::fromLatin1(promptOption);
}

} // namespace

PromptProcess::PromptProcess(QObject *parent)
    : PasskeyPrompt(parent)
{}

PromptProcess::~PromptProcess()
{
    hide();
}

void PromptProcess::show(const QRectF &anchor)
{
    hide();
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcess *process = m_process;
    // The captured pointer lets a finish from a child that hide has already dropped be ignored. A
    // crash or any other status emits nothing.
    connect(process, &QProcess::finished, this, [this, process](int status, QProcess::ExitStatus how) {
        if (process != m_process)
            return;
        if (how == QProcess::NormalExit && status == promptCancelStatus)
            emit cancelled();
    });
    m_process->start(QCoreApplication::applicationFilePath(),
                     {promptArgument(), QString::number(anchor.x()), QString::number(anchor.y()),
                      QString::number(anchor.width()), QString::number(anchor.height())});
}

void PromptProcess::hide()
{
    if (!m_process)
        return;
    QProcess *process = m_process;
    // Cleared before terminating, so a finished signal delivered during the waits below fails the
    // pointer check and emits no cancelled.
    m_process = nullptr;
    process->terminate();
    if (!process->waitForFinished(2000))
        process->kill();
    process->waitForFinished(1000);
    delete process;
}

} // namespace Tarvock
