#include "Platform/Bundle.h"
#include "Platform/TestHost.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    Platform::TestHost::setActive(true);
    Platform::Bundle::setMainPathForTests(QStringLiteral(TARVOCK_TEST_BUNDLE));
    // Icons draw text, which needs a GUI application; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
