// Rebuilding one paragraph of 1,000 to 8,000 lines, with words broken at
// line ends. The time per line should stay flat as the paragraph grows.
#include "HarbrixKit/documents/Paragraphs.h"

#include <benchmark/benchmark.h>

using namespace HarbrixKit;

namespace {

void joinOneParagraph(benchmark::State &state)
{
    const qsizetype count = state.range(0);
    QList<TextLine> lines;
    lines.reserve(count);
    double top = 700;
    for (qsizetype k = 0; k < count; ++k) {
        const QString text = k % 2 ? QStringLiteral("ple words %1").arg(k) : QStringLiteral("an exam-");
        lines.append({text, top, top - 10, 72, 10});
        top -= 12;
    }
    const ParagraphSettings settings;
    for (auto _ : state) {
        const QList<Paragraph> paragraphs = Paragraphs::join(lines, settings);
        if (paragraphs.size() != 1)
            state.SkipWithError("the lines did not make one paragraph");
        benchmark::DoNotOptimize(paragraphs);
    }
    state.SetComplexityN(count);
}

} // namespace

BENCHMARK(joinOneParagraph)
    ->Arg(1'000)
    ->Arg(2'000)
    ->Arg(4'000)
    ->Arg(8'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
