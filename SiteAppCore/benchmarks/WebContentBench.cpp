#include "SiteAppCore/webcontent/PasswordRules.h"

#include <benchmark/benchmark.h>

using namespace SiteAppCore;

namespace {

// Target: under 50 µs per password.
void generateWithRules(benchmark::State &state)
{
    const QString rules = QStringLiteral(
        "required: upper; required: digit; required: [-!@#$%]; allowed: lower; max-consecutive: 2; minlength: 16");
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordRules::generate(rules, 8, 64));
}

void generateDefault(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordRules::generate(QString(), {}, {}));
}

} // namespace

BENCHMARK(generateWithRules)->Unit(benchmark::kMicrosecond);
BENCHMARK(generateDefault)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
