// The application module's entry, built into Contents/Frameworks/TarvockApp.so only.
#include "Tarvock/agent/PasskeyPrompt.h"
#include "Tarvock/app/ApplicationModule.h"
#include "Tarvock/app/TarvockApp.h"

#include <QApplication>

#include <type_traits>

extern "C" Q_DECL_EXPORT int tarvockApplicationMain(int argc, char **argv)
{
    static_assert(std::is_same_v<decltype(&tarvockApplicationMain), Tarvock::ApplicationEntry>);
    Tarvock::runPromptIfRequested(argc, argv);
    // The browse module's web engine shares its contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return Tarvock::TarvockApp::run(app);
}
