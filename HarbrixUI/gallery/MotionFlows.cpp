// The gallery's sheets of moving pieces and task flows. Loops are shown as a
// still frame: the sheet runs on a clock of its own, moved to a fixed time.

#include "Sheets.h"

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/flows/ActionBar.h"
#include "HarbrixUI/flows/AreaSidebar.h"
#include "HarbrixUI/flows/BusyBar.h"
#include "HarbrixUI/flows/DoneCard.h"
#include "HarbrixUI/flows/ConfirmCount.h"
#include "HarbrixUI/flows/ConfirmSheet.h"
#include "HarbrixUI/flows/CountedConfirm.h"
#include "HarbrixUI/flows/FileDrop.h"
#include "HarbrixUI/flows/FileDropSurface.h"
#include "HarbrixUI/flows/UndoLine.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/BreathingShape.h"
#include "HarbrixUI/motion/DockFlight.h"
#include "HarbrixUI/motion/FlowDashes.h"
#include "HarbrixUI/motion/MotionClock.h"
#include "HarbrixUI/motion/PulseDot.h"
#include "HarbrixUI/motion/RollingNumber.h"
#include "HarbrixUI/motion/Shimmer.h"
#include "HarbrixUI/motion/StateSymbol.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/SectionLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace HarbrixUI;

namespace {

// Time stands still on it but where the sheet moves it.
class StillClock final : public MotionClock
{
public:
    // Parents the clock to owner so it is deleted with the sheet, and installs it as the clock
    // that motion pieces read. The destructor uninstalls it by passing nullptr, so one sheet's
    // clock does not outlive that sheet.
    explicit StillClock(QObject *owner)
    {
        setParent(owner);
        install(this);
    }
    ~StillClock() override { install(nullptr); }

    // Milliseconds, since advance converts seconds with × 1000. The value starts at 0 and moves
    // only through advance.
    qint64 now() const override { return m_now; }

    // Steps in frames of 16 ms and emits frame after each step, clamping the last step to end. For
    // example, 0.3 s gives end = 300: 18 steps reach 288, and a 19th step of 12 reaches 300. A
    // zero or negative time emits nothing, and fractions of a millisecond are cut off by the cast.
    void advance(double seconds)
    {
        const qint64 end = m_now + qint64(seconds * 1000);
        while (m_now < end) {
            m_now = std::min(end, m_now + 16);
            emit frame();
        }
    }

protected:
    // There is no timer behind these two, so frames arrive only when advance is called.
    void startFrames() override {}
    void stopFrames() override {}

private:
    qint64 m_now = 0;
};

// Unlike the frame sheets, this root is neither marked offscreen nor given MacCalls.
Backdrop *page(Appearance appearance)
{
    auto *root = new Backdrop;
    setAppearance(root, appearance);
    setAccent(root, Accent(HarbrixKit::AccentPair::tarvock()));
    return root;
}

// Adds a label, then an empty horizontal row padded by Space::xs above and below, and returns the
// row for the caller to fill.
QHBoxLayout *line(QVBoxLayout *column, const QString &title)
{
    column->addSpacing(int(Space::s));
    column->addWidget(new SectionLabel(title));
    auto *row = new QHBoxLayout;
    row->setSpacing(int(Space::m));
    row->setContentsMargins(0, int(Space::xs), 0, int(Space::xs));
    column->addLayout(row);
    return row;
}

// Shows the sheet, lets it settle and moves its clock to `seconds`.
QWidget *shownAt(QWidget *root, StillClock *clock, int width, double seconds)
{
    // The width is fixed and the height comes from sizeHint. Four rounds of events let layout and
    // the first show finish with the clock still at 0. The clock is then moved, and one more round
    // delivers the repaints that the frames queued.
    root->resize(width, root->sizeHint().height());
    root->setFocusPolicy(Qt::StrongFocus);
    root->show();
    root->setFocus();
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
    clock->advance(seconds);
    QCoreApplication::processEvents();
    return root;
}

// A plain list-like area for flows to sit on.
QWidget *area(const QString &title, int height)
{
    auto *box = new QWidget;
    box->setFixedHeight(height);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(int(Space::l), int(Space::m), int(Space::l), int(Space::m));
    column->addWidget(new SectionLabel(title));
    column->addStretch();
    card(box, Radius::card);
    return box;
}

} // namespace

QWidget *motionSheet(Appearance appearance)
{
    Backdrop *root = page(appearance);
    auto *clock = new StillClock(root);
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(int(Space::xl), int(Space::xl), int(Space::xl), int(Space::xl));
    column->setSpacing(int(Space::s));

    // Eight faces. Slot 5 repeats done because its symbol is built as working and switched to done
    // later.
    const QList<StateFace> faces{StateFace::found(3),  StateFace::found(12),      StateFace::waiting(),
                                 StateFace::working(), StateFace::done(),         StateFace::done(),
                                 StateFace::needsAction(), StateFace::off()};
    QList<StateSymbol *> drawn;
    for (const qreal size : {18.0, 36.0}) {
        QHBoxLayout *row = line(column, QStringLiteral("State glyphs at %1 points")
                                            .arg(size));
        for (qsizetype i = 0; i < faces.size(); ++i) {
            // At each of the two sizes, slot 5 starts as working and is kept in drawn, so it ends
            // with two entries. Both are switched to done after the clock has moved.
            auto *symbol = new StateSymbol(i == 5 ? StateFace::working() : faces[i], size, 20);
            if (i == 5)
                drawn.append(symbol);
            row->addWidget(symbol);
        }
        row->addStretch();
    }

    QHBoxLayout *row = line(column, QStringLiteral("Pulses, dashes, stream, breathing, glint and rolling number"));
    row->addWidget(new PulseDot(10), 0, Qt::AlignVCenter);
    row->addWidget(new PulseGlyph(QStringLiteral("globe"), 18, Ink::secondary()), 0, Qt::AlignVCenter);
    auto *dashes = new FlowDashes({0, 0.5}, {1, 0.5}, accentOf(root).top, 0.8, 3);
    dashes->setFixedSize(90, 12);
    row->addWidget(dashes, 0, Qt::AlignVCenter);
    // A curve from (0, 0.7h) to (w, 0.3h) with control points at the top (0.35w) and the bottom
    // (0.65w). On 140×36 it runs from (0, 25.2) to (140, 10.8).
    const auto wave = [](const QRectF &bounds) {
        QPainterPath path(QPointF(0, bounds.height() * 0.7));
        path.cubicTo(bounds.width() * 0.35, 0, bounds.width() * 0.65, bounds.height(), bounds.width(),
                     bounds.height() * 0.3);
        return path;
    };
    auto *stream = new FlowStream(accentOf(root).ink, true, FlowStream::dash, FlowStream::gap, 3, wave);
    stream->setFixedSize(140, 36);
    row->addWidget(stream, 0, Qt::AlignVCenter);
    const auto leaf = [](const QRectF &bounds) {
        QPainterPath path;
        // Inset 4 px at each side, 6 px at the top and 2 px at the bottom, with radius 10. On
        // 44×36 that is a 36×28 box at (4, 6).
        path.addRoundedRect(bounds.adjusted(4, 6, -4, -2), 10, 10);
        return path;
    };
    auto *breathing = new BreathingShape(leaf, accentOf(root).top, 1, 30);
    breathing->setFixedSize(44, 36);
    row->addWidget(breathing, 0, Qt::AlignVCenter);
    auto *glinting = new QWidget;
    glinting->setFixedSize(140, 36);
    // The Shimmer is a child laid over the whole of glinting. Its trigger starts at 0 and is set
    // to 1 near the end of the timeline.
    auto *glint = new Shimmer(0, glinting);
    glint->setGeometry(glinting->rect());
    card(glinting, Radius::chip);
    row->addWidget(glinting, 0, Qt::AlignVCenter);
    auto *rolling = new RollingNumber(41, QStringLiteral("41"), Font::statNumber(), Ink::primary());
    row->addWidget(rolling, 0, Qt::AlignVCenter);
    row->addStretch();

    row = line(column, QStringLiteral("Dock flights, held at a third and at two thirds of the way"));
    QWidget *sky = area(QStringLiteral("Into the tile"), 120);
    // Two Flights on the same area, held at 1/3 and 2/3 of the way. Each moves a 44×44 box at (40,
    // 50) toward a 40×32 box at (600, 40), painted as a rounded accent gradient.
    for (const double at : {1.0 / 3, 2.0 / 3}) {
        auto *held = new DockFlights::Flights(
            {DockFlight(QRectF(40, 50, 44, 44), QRectF(600, 40, 40, 32), QStringLiteral("icon"), false)}, sky);
        dockFlights(sky, held, at, [root](QPainter &painter, const DockFlight &, const QRectF &box) {
            painter.fillPath(Shapes::rounded(box, Radius::chip), accentOf(root).gradient(box, appearanceOf(root)));
        });
    }
    row->addWidget(sky, 1);

    column->addStretch();
    // Timeline: 0.3 s after showing, the two working glyphs turn to done and the number rolls from
    // 41 to 42. At 1.0 s the glint is triggered, and the still frame is caught 0.2 s later, at 1.2
    // s.
    shownAt(root, clock, 760, 0.3);
    for (StateSymbol *symbol : std::as_const(drawn))
        symbol->setFace(StateFace::done());
    rolling->setValue(42, QStringLiteral("42"));
    QCoreApplication::processEvents();
    clock->advance(0.7);
    glint->setTrigger(1);
    clock->advance(0.2);
    return root;
}

QWidget *flowsSheet(Appearance appearance)
{
    Backdrop *root = page(appearance);
    auto *clock = new StillClock(root);
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(int(Space::xl), int(Space::xl), int(Space::xl), int(Space::xl));
    column->setSpacing(int(Space::s));

    QHBoxLayout *row = line(column, QStringLiteral("Counted confirmation: the sheet, and the card in place"));
    const CountedConfirm trash(3, QStringLiteral("Move 3 apps to the Trash?"),
                               QStringLiteral("Their settings and logins go with them. You can put them back from "
                                              "the Trash."),
                               QStringLiteral("Move to Trash"), true, {});
    row->addWidget(new ConfirmSheet(trash, [] {}), 0, Qt::AlignTop);
    QWidget *list = area(QStringLiteral("Apps"), 260);
    // Pending starts empty and is filled only after the sheet is shown, so the card appears
    // through a change of state rather than being present from the start.
    auto *pending = new CountedConfirm::Pending(std::nullopt, list);
    confirmCount(list, pending, true);
    row->addWidget(list, 1);

    row = line(column, QStringLiteral("Undo line, floating and in its own room"));
    QWidget *floating = area(QStringLiteral("Library"), 110);
    auto *note = new UndoNote::Slot(std::nullopt, floating);
    // The two undo lines differ only in their last flag; the notes are set after the sheet is
    // shown.
    undoLine(floating, note, true, false);
    row->addWidget(floating, 1);
    QWidget *reserving = area(QStringLiteral("Renamed"), 110);
    auto *reservedNote = new UndoNote::Slot(std::nullopt, reserving);
    undoLine(reserving, reservedNote, true, true);
    row->addWidget(reserving, 1);

    row = line(column, QStringLiteral("Busy bars: share known, unknown with an extra button and Stop"));
    auto *known = new BusyBar({QStringLiteral("Copying 12 files"), 0.4, [] {}, std::nullopt, std::nullopt});
    row->addWidget(known, 1);
    auto *unknown = new BusyBar({QStringLiteral("Looking for duplicates"), std::nullopt, [] {},
                                 BusyBar::Also{QStringLiteral("Skip"), {}}, std::nullopt});
    row->addWidget(unknown, 1);

    row = line(column, QStringLiteral("File drop: waiting, files hovering, refused"));
    // Three drops whose accepter refuses every URL. State 0 shows a Choose Files action, state 1
    // is marked targeted, and state 2 receives a text file that the accepter refuses.
    for (int state = 0; state < 3; ++state) {
        auto *drop = new FileDrop([](const QUrl &) { return false; }, {}, root);
        auto *surface = new FileDropSurface(drop, QStringLiteral("folder"), QStringLiteral("Drop PDFs here"),
                                            QStringLiteral("They stay where they are."),
                                            QStringLiteral("Only PDF files can go here."),
                                            state == 0 ? std::optional(EmptyState::Action{QStringLiteral("Choose Files"), {}})
                                                       : std::nullopt);
        if (state == 1)
            drop->setTargeted(true);
        if (state == 2)
            drop->receive(QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/notes.txt"))});
        row->addWidget(surface, 1);
    }

    column->addStretch();
    shownAt(root, clock, 860, 0.4);
    // Set after 0.4 s of clock time, then one round of events lets the card and notes react.
    pending->set(trash);
    note->set(UndoNote(QStringLiteral("Moved Mail to the Trash"), {}));
    reservedNote->set(UndoNote(QStringLiteral("Renamed 12 files, and the two folders that held them, after their "
                                              "dates"),
                               {}));
    QCoreApplication::processEvents();
    return root;
}

QWidget *shellSheet(Appearance appearance)
{
    Backdrop *root = page(appearance);
    auto *clock = new StillClock(root);
    auto *row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    QList<FlowArea> areas{
        {QStringLiteral("scan"), QStringLiteral("Scan"), QStringLiteral("magnifyingglass"), std::nullopt, 3,
         QStringLiteral("3 found"), 0},
        {QStringLiteral("copy"), QStringLiteral("Copy"), QStringLiteral("folder"), AreaBusy::fraction(0.6),
         std::nullopt, {}, 0},
        {QStringLiteral("sort"), QStringLiteral("Sort by date"), QStringLiteral("globe"), AreaBusy::unknown(), 12,
         QStringLiteral("12 sorted"), 0},
        {QStringLiteral("lock"), QStringLiteral("Locked files"), QStringLiteral("lock.fill"), std::nullopt,
         std::nullopt, {}, 0},
    };
    // The selection starts at "scan" and is parented to root, so the binding lives as long as the
    // sheet.
    auto *selection = new Binding<QString>(QStringLiteral("scan"), root);
    row->addWidget(new AreaSidebar(areas, selection));

    auto *work = new QVBoxLayout;
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    // 48 is formatted with no decimals as "48 MB"; the two pairs are file names with reasons.
    auto *done = new DoneCard(
        48, [](double value) { return QString::number(value, 'f', 0) + QStringLiteral(" MB"); },
        QStringLiteral("Freed on your disk by moving 12 duplicates to the Trash."),
        {{QStringLiteral("Holiday.jpg"), QStringLiteral("in use by another program")},
         {QStringLiteral("Notes.txt"), QStringLiteral("locked")}},
        std::nullopt, QGuiApplication::clipboard(), [] {}, {QStringLiteral("Done"), {}});
    work->addWidget(done, 1, Qt::AlignHCenter);
    work->addWidget(new ActionBar(QStringLiteral("12 duplicates, 48 MB"), QStringLiteral("Move to Trash"), true, true,
                                  std::nullopt,
                                  ActionBar::Note{QStringLiteral("2 skipped"), QStringLiteral("Shows them"), [] {}},
                                  [] {}));
    work->addWidget(new ActionBar(QStringLiteral("Scanning"), QStringLiteral("Scan"), true, true,
                                  BusyBar::Task{QStringLiteral("Scanning 1,204 files"), 0.35, [] {}, std::nullopt,
                                                std::nullopt},
                                  std::nullopt, [] {}));
    row->addLayout(work, 1);
    // A minimum of 720 outweighs a smaller sizeHint height when shownAt resizes the sheet. The
    // clock is then moved 2 s.
    root->setMinimumHeight(720);
    shownAt(root, clock, 640, 2);
    return root;
}
