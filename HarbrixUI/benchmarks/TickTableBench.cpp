/*
 * Times one Down keypress in a ten-thousand-row TickTable, including the choose callback, the
 * table's own handling and an offscreen render of the viewport. The choose callback writes back
 * into the same spec the table was built from, which lets the loop watch the chosen row and
 * re-apply the spec.
 */
#include "HarbrixUI/controls/TickTable.h"

#include "Platform/TestHost.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace HarbrixUI;

namespace {

// One step through ten thousand rows: Down moves the chosen row, the list
// scrolls it into view and the rows on screen are painted again.
void chooseNextRow(benchmark::State &state)
{
    using Table = TickTable<int>;
    Table::Spec spec;
    for (int id = 0; id < 10000; ++id)
        spec.rows.append({id, QStringLiteral("row"), 28});
    spec.rowHeight = 28;
    // Captures spec by reference, and spec outlives the table in this function.
    spec.choose = [&spec](const std::optional<int> &id) { spec.chosen = id; };
    spec.paint = [](QPainter &painter, const QRectF &rect, const int &id, int, bool chosen) {
        painter.fillRect(rect, chosen ? Qt::darkCyan : Qt::transparent);
        painter.drawText(rect, Qt::AlignVCenter, QString::number(id));
    };
    Table table(spec);
    table.resize(320, 480);
    table.show();
    // The canvas is allocated once, so the loop times rendering rather than image allocation.
    QImage canvas(table.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&table, &down);
        // Once row 9999 is chosen, the choice is set back to 0 and re-applied, so later iterations
        // keep stepping through the rows.
        if (spec.chosen == 9999) {
            spec.chosen = 0;
            table.apply(spec);
        }
        // Only the viewport is rendered, into the canvas sized once before the loop.
        table.viewport()->render(&canvas);
    }
}
BENCHMARK(chooseNextRow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Always offscreen, even when a platform is already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::TestHost::setActive(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
