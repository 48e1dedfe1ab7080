/*
 * Times password generation, once with a rules text and once with none, and field detection over a
 * page of PasswordPage::fieldLimit inputs. The fields are made outside the timed loop.
 */
#include "SiteAppCore/webcontent/PasswordPage.h"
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
    // The rules are empty and the other two arguments are empty values.
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordRules::generate(QString(), {}, {}));
}

// Target: under 5 ms for a page of 500 inputs, the most the script reports.
void detectFiveHundredFields(benchmark::State &state)
{
    QList<PasswordPage::Field> fields;
    for (int i = 0; i < int(PasswordPage::fieldLimit); ++i) {
        PasswordPage::Field field;
        // The kinds cycle in fives: index 3 is a password with current-password, index 4 is a
        // checkbox and the rest are text, with index 1 given the sectioned email autocomplete.
        const int kind = i % 5;
        field.type = kind == 3 ? QStringLiteral("password") : kind == 4 ? QStringLiteral("checkbox") : QStringLiteral("text");
        field.autocomplete = kind == 1 ? QStringLiteral("section-x email") : kind == 3 ? QStringLiteral("current-password") : QString();
        // Each run of 25 fields shares one form, and every seventh field (i = 0, 7, 14, ...) is
        // hidden.
        field.form = i / 25;
        field.visible = i % 7 != 0;
        fields.append(field);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordPage::detect(fields));
}

} // namespace

BENCHMARK(detectFiveHundredFields)->Unit(benchmark::kMicrosecond);
BENCHMARK(generateWithRules)->Unit(benchmark::kMicrosecond);
BENCHMARK(generateDefault)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
