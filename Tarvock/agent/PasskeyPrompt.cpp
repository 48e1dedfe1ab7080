#include "Tarvock/agent/PasskeyPrompt.h"

#include "Tarvock/agent/AnchorWindow.h"

#include <QApplication>
#include <QProcess>

#include <cstdlib>
#include <cstring>

namespace Tarvock {

namespace {

constexpr int cancelStatus = 1;

QString promptArgument()
{
    return QStringLiteral("--passkey-prompt");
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
    connect(process, &QProcess::finished, this, [this, process](int status, QProcess::ExitStatus how) {
        if (process != m_process)
            return;
        if (how == QProcess::NormalExit && status == cancelStatus)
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
    m_process = nullptr;
    process->terminate();
    if (!process->waitForFinished(2000))
        process->kill();
    process->waitForFinished(1000);
    delete process;
}

void runPromptIfRequested(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--passkey-prompt") != 0)
        return;
    QApplication app(argc, argv);
    QRectF anchor;
    if (argc >= 6) {
        anchor = QRectF(QString::fromLocal8Bit(argv[2]).toDouble(), QString::fromLocal8Bit(argv[3]).toDouble(),
                        QString::fromLocal8Bit(argv[4]).toDouble(), QString::fromLocal8Bit(argv[5]).toDouble());
    }
    AnchorWindow window;
    QObject::connect(&window, &AnchorWindow::cancelled, &app, [] { QCoreApplication::exit(cancelStatus); });
    window.place(anchor);
    window.show();
    window.raise();
    window.activateWindow();
    std::exit(QApplication::exec());
}

} // namespace Tarvock
