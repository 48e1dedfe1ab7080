#pragma once

// The entry of the benchmarks that draw the application's windows: offscreen,
// as a test host, against the built bundle.
#include "Platform/Bundle.h"
#include "Platform/TestHost.h"

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runWindowBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::TestHost::setActive(true);
    Platform::Bundle::setMainPathForTests(QStringLiteral(TARVOCK_TEST_BUNDLE));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
