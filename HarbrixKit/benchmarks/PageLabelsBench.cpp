// Normalising 12,500 to 100,000 page-label runs, every one on a page of its
// own, in reverse order. The time per run should stay about flat as the list
// grows.
#include "HarbrixKit/documents/PageLabels.h"

#include <benchmark/benchmark.h>

using namespace HarbrixKit;

namespace {

void normalize(benchmark::State &state)
{
    const qint64 count = state.range(0);
    QList<PageLabelRange> ranges;
    ranges.reserve(count);
    for (qint64 page = count - 1; page >= 0; --page)
        ranges.append(PageLabelRange(page, PageLabelRange::Style::romanLower, {}, 1));
    for (auto _ : state) {
        const QList<PageLabelRange> normalized = PageLabels::normalized(ranges, count);
        if (normalized.size() != count)
            state.SkipWithError("runs were lost");
        benchmark::DoNotOptimize(normalized);
    }
    state.SetComplexityN(count);
}

} // namespace

BENCHMARK(normalize)
    ->Arg(12'500)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
