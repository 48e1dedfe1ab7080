// The prompt process's entry, apart from PromptProcess: the agent links no window.
#include "Tarvock/agent/AnchorWindow.h"
#include "Tarvock/agent/PasskeyPrompt.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>

namespace Tarvock {

void runPromptIfRequested(int argc, char **argv)
{
    // Any other first argument returns at once, so the normal start-up goes on.
    if (argc < 2 || std::strcmp(argv[1], promptOption) != 0)
        return;
    QApplication app(argc, argv);
    QRectF anchor;
    // With fewer than four numbers the anchor stays empty; a number that does not parse becomes 0.
    if (argc >= 6) {
        anchor = QRectF(QString::fromLocal8Bit(argv[2]).toDouble(), QString::fromLocal8Bit(argv[3]).toDouble(),
                        QString::fromLocal8Bit(argv[4]).toDouble(), QString::fromLocal8Bit(argv[5]).toDouble());
    }
    AnchorWindow window;
    QObject::connect(&window, &AnchorWindow::cancelled, &app, [] { QCoreApplication::exit(promptCancelStatus); });
    window.place(anchor);
    window.show();
    window.raise();
    window.activateWindow();
    // std::exit keeps control from returning into the agent's start-up.
    std::exit(QApplication::exec());
}

} // namespace Tarvock
