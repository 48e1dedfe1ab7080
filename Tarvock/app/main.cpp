#include "Tarvock/agent/PasskeyAgent.h"
#include "Tarvock/app/TarvockApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Agent mode never returns and builds no application of this kind.
    Tarvock::PasskeyAgent::runIfRequested(argc, argv);
    // The browse module's web engine shares its contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return Tarvock::TarvockApp::run(app);
}
