#include "SiteAppCore/making/IconMaker.h"

#include "TestImages.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace SiteAppCore;

namespace {

// The whole of drawing an icon from a large picture of one colour: a small
// file, many pixels.
void plateOfALargePng(benchmark::State &state)
{
    const QByteArray data = TestImages::png(5000);
    for (auto _ : state)
        benchmark::DoNotOptimize(IconMaker::plate(data, false));
}

// The same picture behind every entry of an icon file: the file's budget
// stops the decoding after a few entries, not 64.
void plateOfAnIcoOfOneLargePng(benchmark::State &state)
{
    const QByteArray data = TestImages::icoOfPngs(QList<QByteArray>(64, TestImages::png(5000)));
    for (auto _ : state)
        benchmark::DoNotOptimize(IconMaker::plate(data, false));
}

} // namespace

BENCHMARK(plateOfALargePng)->Unit(benchmark::kMillisecond);
BENCHMARK(plateOfAnIcoOfOneLargePng)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
