#include "SiteAppCore/making/IconMaker.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>

#include <benchmark/benchmark.h>

using namespace SiteAppCore;

namespace {

// A large picture of one colour: a small file, many pixels.
QByteArray largePng()
{
    QImage image(5000, 5000, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 90));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return data;
}

// An icon file of 64 entries that all point at one PNG.
QByteArray icoOfOnePng(const QByteArray &png)
{
    constexpr int entries = 64;
    QByteArray file(6 + 16 * entries, '\0');
    qToLittleEndian<quint16>(1, file.data() + 2);
    qToLittleEndian<quint16>(entries, file.data() + 4);
    for (int i = 0; i < entries; ++i) {
        char *entry = file.data() + 6 + 16 * i;
        qToLittleEndian<quint16>(1, entry + 4);
        qToLittleEndian<quint16>(32, entry + 6);
        qToLittleEndian<quint32>(png.size(), entry + 8);
        qToLittleEndian<quint32>(quint32(file.size()), entry + 12);
    }
    return file + png;
}

// The whole of drawing an icon from a large picture.
void plateOfALargePng(benchmark::State &state)
{
    const QByteArray data = largePng();
    for (auto _ : state)
        benchmark::DoNotOptimize(IconMaker::plate(data, false));
}

// The same picture behind every entry of an icon file: the file's budget
// stops the decoding after a few entries, not 64.
void plateOfAnIcoOfOneLargePng(benchmark::State &state)
{
    const QByteArray data = icoOfOnePng(largePng());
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
