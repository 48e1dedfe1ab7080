#include "HarbrixKit/Failure.h"
#include "Platform/Bundle.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--passkey-agent") == 0)
            return 0;
    }
    QApplication app(argc, argv);
    const Platform::Bundle &bundle = Platform::Bundle::main();
    QString name = bundle.infoString(QStringLiteral("CFBundleDisplayName"));
    if (name.isEmpty())
        name = QStringLiteral("Tarvock");
    QApplication::setApplicationName(name);
    QMainWindow window;
    window.setWindowTitle(name);
    window.resize(720, 520);
    window.show();
    return app.exec();
}
