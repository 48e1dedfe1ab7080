// Built with the sanitizers only: findings in a program of their own show
// where they are and fail it. The leak check leaves out what the web engine
// keeps, not the engine as a whole: a leak of ours in a slot the engine
// calls still fails, and so does a page or profile of ours left alive, which
// the engine's own memory points to.
#if defined(TARVOCK_SANITIZE)

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Made by a scalar new, as the engine's own allocations are: only those of
// the engine's code may be left out of the leak check.
struct Kept
{
    char bytes[41];
};

Kept *volatile kept = nullptr;

// A profile of ours, with memory of its own.
class HoldingProfile : public QWebEngineProfile
{
public:
    using QWebEngineProfile::QWebEngineProfile;

    std::unique_ptr<Kept> held = std::make_unique<Kept>();
};

// Waits until `page` has shown `html`.
bool shown(QWebEnginePage &page, const QString &html)
{
    bool finished = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&finished](bool) { finished = true; });
    page.setHtml(html);
    return QTest::qWaitFor([&finished] { return finished; }, 60000);
}

struct Finding
{
    QByteArray output;
    QByteArray report;
    int exitCode = 0;

    // The part of the report from `start` to the next blank line.
    [[nodiscard]] QByteArray block(const QByteArray &start) const
    {
        const qsizetype at = report.indexOf(start);
        return at < 0 ? QByteArray() : report.mid(at, report.indexOf("\n\n", at) - at);
    }
};

// Runs one of the helper tests below in a program of its own.
Finding run(const QString &helper)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SanitizerCheckHelper.") + helper,
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    if (!child.waitForStarted(10000) || !child.waitForFinished(180000))
        return {};
    return {child.readAllStandardOutput(), child.readAllStandardError(), child.exitCode()};
}

} // namespace

TEST(SanitizerCheckHelper, DISABLED_LeaksInALoadFinishedSlot)
{
    QWebEnginePage page;
    bool finished = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&finished](bool) {
        kept = new Kept;
        kept = nullptr;
        finished = true;
    });
    page.setHtml(QStringLiteral("<p>Leaks once loaded</p>"));
    ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished; }, 60000));
}

TEST(SanitizerCheckHelper, DISABLED_LeavesAProfileAlive)
{
    auto *profile = new HoldingProfile(QStringLiteral("kept"));
    QWebEnginePage page(profile);
    ASSERT_TRUE(shown(page, QStringLiteral("<p>Its profile is never deleted</p>")));
}

TEST(SanitizerCheckHelper, DISABLED_ShiftsPastTheWidth)
{
    volatile int width = 40;
    volatile int shifted = 1 << width;
    (void)shifted;
}

TEST(SanitizerCheck, ALeakInASlotTheWebEngineCallsIsReported)
{
    const Finding finding = run(QStringLiteral("DISABLED_LeaksInALoadFinishedSlot"));
    ASSERT_TRUE(finding.output.contains("[  PASSED  ] 1 test")) << finding.output.constData() << finding.report.constData();
    EXPECT_NE(finding.exitCode, 0);
    EXPECT_TRUE(finding.report.contains("ERROR: LeakSanitizer: detected memory leaks")) << finding.report.constData();
    const QByteArray leak = finding.block("Direct leak of 41 byte(s) in 1 object(s)");
    EXPECT_TRUE(leak.contains("SanitizerCheckTest.cpp")) << finding.report.constData();
}

TEST(SanitizerCheck, AProfileLeftAliveAtExitIsReported)
{
    const Finding finding = run(QStringLiteral("DISABLED_LeavesAProfileAlive"));
    ASSERT_TRUE(finding.output.contains("[  PASSED  ] 1 test")) << finding.output.constData() << finding.report.constData();
    EXPECT_NE(finding.exitCode, 0);
    const QByteArray left = finding.block("ERROR: a QWebEngineProfile is still alive at exit");
    EXPECT_TRUE(left.contains("SanitizerCheckHelper_DISABLED_LeavesAProfileAlive_Test::TestBody()"))
        << finding.report.constData();
}

TEST(SanitizerCheck, AnUndefinedBehaviourStopsTheProgramAndShowsItsStack)
{
    const Finding finding = run(QStringLiteral("DISABLED_ShiftsPastTheWidth"));
    EXPECT_FALSE(finding.output.contains("[  PASSED  ]")) << finding.output.constData();
    EXPECT_NE(finding.exitCode, 0);
    const QByteArray error = finding.block("runtime error: shift exponent 40");
    ASSERT_FALSE(error.isEmpty()) << finding.report.constData();
    EXPECT_TRUE(error.contains("#0 ")) << error.constData();
    EXPECT_TRUE(error.contains("SanitizerCheckHelper_DISABLED_ShiftsPastTheWidth_Test::TestBody()")) << error.constData();
}

#endif
