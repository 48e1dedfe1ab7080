#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/config/Product.h"
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/look/Accent.h"
#include "Tarvock/agent/PasskeyAgent.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/MainView.h"

#include <QApplication>

int main(int argc, char **argv)
{
    Tarvock::PasskeyAgent::runIfRequested(argc, argv);
    QApplication app(argc, argv);
    const QString name = HarbrixKit::Product::from(HarbrixKit::OwnerConfig::main()).name;
    QApplication::setApplicationName(name);
    Tarvock::TarvockModel *model = Tarvock::TarvockModel::live(&app);
    Tarvock::MainView window(model, HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
    window.setObjectName(QStringLiteral("main"));
    window.setWindowTitle(name);
    window.show();
    return app.exec();
}
