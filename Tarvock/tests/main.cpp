#include "Platform/Bundle.h"
#include "Platform/TestHost.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    Platform::TestHost::setActive(true);
    Platform::Bundle::setMainPathForTests(QStringLiteral(TARVOCK_TEST_BUNDLE));
    // The browse window's web engine shares its contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
