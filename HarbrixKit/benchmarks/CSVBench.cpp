// Writing a table of 100,000 rows as CSV and reading it back.
#include "HarbrixKit/documents/CSV.h"

#include <benchmark/benchmark.h>

using namespace HarbrixKit;

static void writeAndReadBack(benchmark::State &state)
{
    CSV::Table table;
    table.reserve(100'000);
    for (int row = 0; row < 100'000; ++row) {
        table.append({QString::number(row),
                      QStringLiteral("Customer %1").arg(row % 977),
                      QStringLiteral("Street %1, \"Old Town\"").arg(row % 31),
                      QStringLiteral("2026-03-%1").arg(row % 28 + 1),
                      QStringLiteral("Café Ünïcödé\nsecond line")});
    }
    // Two untimed rounds first: the test script times a single one, and the
    // first rounds of a fresh process mostly measure the system handing out
    // new pages to the allocator.
    for (int round = 0; round < 2; ++round)
        benchmark::DoNotOptimize(CSV::parse(CSV::text(table)));
    for (auto _ : state) {
        const CSV::Table back = CSV::parse(CSV::text(table));
        if (back.size() != table.size())
            state.SkipWithError("the table did not come back whole");
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(writeAndReadBack)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
