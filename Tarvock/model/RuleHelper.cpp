/*
 * Runs the helper program with --prepare-rules as a child process, discarding its output. It
 * allows one run at a time: a run requested while one is active only sets a flag. finished,
 * connected to the process's end, clears the running state, emits ended, and then starts exactly
 * one more run if the flag was set.
 */
#include "Tarvock/model/RuleHelper.h"

#include "Platform/Log.h"

#include <QProcess>

namespace Tarvock {

RuleHelper::RuleHelper(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{
}

void RuleHelper::run()
{
    if (m_running) {
        m_rerun = true;
        return;
    }
    auto *process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments({QStringLiteral("--prepare-rules")});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, &RuleHelper::finished);
    process->start();
    // A helper that fails to start leaves the object idle, so ended is not emitted for that
    // request.
    if (!process->waitForStarted()) {
        Platform::Log::process(QStringLiteral("Tarvock: the rule store helper didn't start: %1").arg(process->errorString()));
        process->deleteLater();
        return;
    }
    m_process = process;
    m_running = true;
}

void RuleHelper::finished()
{
    m_process->deleteLater();
    m_process = nullptr;
    m_running = false;
    emit ended();
    if (m_rerun) {
        m_rerun = false;
        run();
    }
}

} // namespace Tarvock
