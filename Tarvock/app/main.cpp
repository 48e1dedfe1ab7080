#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/config/Product.h"
#include "Tarvock/agent/PasskeyAgent.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    Tarvock::PasskeyAgent::runIfRequested(argc, argv);
    QApplication app(argc, argv);
    const QString name = HarbrixKit::Product::from(HarbrixKit::OwnerConfig::main()).name;
    QApplication::setApplicationName(name);
    QMainWindow window;
    window.setWindowTitle(name);
    window.resize(720, 520);
    window.show();
    return app.exec();
}
