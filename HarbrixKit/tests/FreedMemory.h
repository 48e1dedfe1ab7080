#pragma once

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

// Runs `steps` in a fresh copy of the test program whose allocator fills
// every block it frees with a pattern, and expects that copy to end well. A
// write through a pointer to freed memory then crashes every time rather
// than now and then. glibc's per-thread cache hands freed blocks back
// unfilled, so that copy runs without it; under AddressSanitizer the
// sanitizer fills them instead. A failed check in `steps` fails the test too.
// The checks that failed in this copy of the program, on its error output:
// the copy of a death test prints nothing of its own, and what it prints
// there shows in the test's failure.
inline void tellFailures()
{
    const ::testing::TestResult *result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int at = 0; at < result->total_part_count(); ++at) {
        const ::testing::TestPartResult &part = result->GetTestPartResult(at);
        if (part.failed())
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                         part.message());
    }
}

inline void expectNoUseOfFreedMemory(const std::function<void()> &steps)
{
    class Setting
    {
    public:
        Setting(const char *name, const QByteArray &added)
            : m_name(name)
            , m_saved(qgetenv(name))
        {
            qputenv(name, m_saved.isEmpty() ? added : m_saved + ':' + added);
        }
        ~Setting()
        {
            if (m_saved.isNull())
                qunsetenv(m_name);
            else
                qputenv(m_name, m_saved);
        }

    private:
        const char *m_name;
        QByteArray m_saved;
    };

    // Only a copy started afresh reads these settings.
    const Setting glibc("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0:glibc.malloc.perturb=165");
    const Setting sanitizer("ASAN_OPTIONS", "max_free_fill_size=4096:free_fill_byte=165");
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            steps();
            tellFailures();
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
