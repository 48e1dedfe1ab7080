#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/config/Product.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--passkey-agent") == 0)
            return 0;
    }
    QApplication app(argc, argv);
    const QString name = HarbrixKit::Product::from(HarbrixKit::OwnerConfig::main()).name;
    QApplication::setApplicationName(name);
    QMainWindow window;
    window.setWindowTitle(name);
    window.resize(720, 520);
    window.show();
    return app.exec();
}
