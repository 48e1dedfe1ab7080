#include "Tarvock/agent/PasskeyAgent.h"
#include "Tarvock/app/TarvockApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Agent mode never returns and builds no application of this kind.
    Tarvock::PasskeyAgent::runIfRequested(argc, argv);
    QApplication app(argc, argv);
    return Tarvock::TarvockApp::run(app);
}
