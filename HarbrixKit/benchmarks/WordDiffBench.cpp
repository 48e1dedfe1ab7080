// Comparing two versions of a text word by word: two texts of 50,000 words
// each, and two of 2,000 words, the largest that are compared in full. The
// process's peak memory is reported with each.
#include "HarbrixKit/documents/WordDiff.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace HarbrixKit;

namespace {

// A text of `count` words from a small vocabulary, and a copy with about one
// word in fifty removed, replaced or added.
std::pair<QString, QString> versions(int count)
{
    QRandomGenerator random(50000);
    QStringList old;
    for (int k = 0; k < count; ++k)
        old.append(QStringLiteral("word%1").arg(random.bounded(3000)));
    QStringList fresh = old;
    for (int edit = 0; edit < count / 50; ++edit) {
        const qsizetype at = random.bounded(fresh.size());
        if (edit % 3 == 0)
            fresh.removeAt(at);
        else if (edit % 3 == 1)
            fresh[at] = QStringLiteral("changed");
        else
            fresh.insert(at, QStringLiteral("added"));
    }
    return {old.join(u' '), fresh.join(QStringLiteral("\n"))};
}

void reportPeakMemory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

void compare(benchmark::State &state)
{
    const auto [old, fresh] = versions(int(state.range(0)));
    for (auto _ : state) {
        const QList<WordDiff::Change> changes = WordDiff::diff(WordDiff::words(old), WordDiff::words(fresh));
        if (old != fresh && changes.isEmpty())
            state.SkipWithError("no change found between different texts");
        benchmark::DoNotOptimize(changes);
    }
    reportPeakMemory(state);
}

} // namespace

BENCHMARK(compare)->Arg(50'000)->Arg(2'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
