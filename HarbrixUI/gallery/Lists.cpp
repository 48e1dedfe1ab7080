// The gallery's sheet of lists: the tick table with its chosen row and the
// bulk bars for ticks and for a selection.

#include "Sheets.h"

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixKit/models/TickState.h"
#include "HarbrixUI/controls/BulkBar.h"
#include "HarbrixUI/controls/GlassScrollBar.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/controls/TickTable.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/controls/RowIconButton.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/frame/MenuBarIconCard.h"
#include "HarbrixUI/windows/OverflowToolRow.h"
#include "HarbrixUI/windows/SectionLabel.h"
#include "HarbrixUI/windows/StatusGlyph.h"
#include "HarbrixUI/frame/StandardMenus.h"
#include "HarbrixUI/windows/SuggestionCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

using namespace HarbrixUI;
using HarbrixKit::TickState;

namespace {

// Each section starts with an extra gap of Space::s, then its SectionLabel. The gap adds to the
// column's own spacing.
void title(QVBoxLayout *column, const QString &text)
{
    column->addSpacing(int(Space::s));
    column->addWidget(new SectionLabel(text));
}

// Eight names in a static list. Row ids are indices into it, so both the number of table rows and
// the table's fixed height follow its size.
const QStringList &names()
{
    static const QStringList list{QStringLiteral("Mail"), QStringLiteral("Calendar"), QStringLiteral("Photos"),
                                  QStringLiteral("Notes"), QStringLiteral("Music"), QStringLiteral("Maps"),
                                  QStringLiteral("Weather"), QStringLiteral("Books")};
    return list;
}

TickTable<int> *table(QWidget *owner)
{
    // Ids 0, 2, 3 and 6 are drawn ticked (Mail, Photos, Notes and Weather). The set is constant,
    // so the ticks come only from it and not from clicks. Its four entries match the 4 of 8 on the
    // bulk bar above the table.
    static const QSet<int> ticked{0, 2, 3, 6};
    TickTable<int>::Spec spec;
    for (int id = 0; id < names().size(); ++id)
        spec.rows.append({id, QStringLiteral("app"), 32});
    spec.rowHeight = 32;
    // Row id 2, Photos, is drawn as the chosen row.
    spec.chosen = 2;
    // The painter reads appearance and accent from owner each time it paints, so the rows follow
    // the root's settings.
    spec.paint = [owner](QPainter &painter, const QRectF &rect, const int &id, int, bool chosen) {
        painter.setRenderHint(QPainter::Antialiasing);
        const Appearance appearance = appearanceOf(owner);
        if (chosen) {
            // The chosen row gets the accent's top colour at 16% alpha, inset 4 px at each side
            // and 1 px at top and bottom, with chip corners.
            QColor fill = accentOf(owner).top.resolve(appearance);
            fill.setAlphaF(0.16f);
            painter.fillPath(Shapes::rounded(rect.adjusted(4, 1, -4, -1), Radius::chip), fill);
        }
        // A 17×17 box whose left edge is 14 px from the row's left edge; centre y minus 8.5 (half
        // of 17) centres it vertically in the row.
        const QRectF box(rect.left() + 14, rect.center().y() - 8.5, 17, 17);
        paintTickMark(painter, box, ticked.contains(id) ? TickState::on : TickState::off, true, owner);
        painter.setFont(Font::body13());
        painter.setPen(Ink::primary().resolve(appearance));
        // The name starts 44 px in: the box ends at 14 + 17 = 31, which leaves a 13 px gap.
        painter.drawText(rect.adjusted(44, 0, -12, 0), Qt::AlignVCenter, names().at(id));
        painter.setFont(Font::smallNumber());
        painter.setPen(Ink::tertiary().resolve(appearance));
        // The size is right-aligned 14 px from the edge and computed as 12 × (id + 1) MB. For
        // example, Photos (id 2) shows 36 MB.
        painter.drawText(rect.adjusted(44, 0, -14, 0), Qt::AlignVCenter | Qt::AlignRight,
                         QStringLiteral("%1 MB").arg(12 * (id + 1)));
    };
    auto *view = new TickTable<int>(spec);
    // 32 px per row × 8 names = 256 px, equal to rowHeight × rows, so every row shows at once.
    view->setFixedHeight(int(32 * names().size()));
    return view;
}

} // namespace

QWidget *listsSheet(Appearance appearance)
{
    // Same root setup as the frame sheets, but without the inert MacCalls.
    auto *root = new Backdrop;
    setAppearance(root, appearance);
    setOffscreen(root, true);
    setAccent(root, Accent(HarbrixKit::AccentPair::tarvock()));
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(int(Space::xl), int(Space::xl), int(Space::xl), int(Space::xl));
    column->setSpacing(int(Space::s));

    title(column, QStringLiteral("Tick table with its bulk bar"));
    auto *list = new QWidget;
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(int(Space::s), int(Space::m), int(Space::s), int(Space::m));
    listColumn->setSpacing(int(Space::s));
    auto *bar = new BulkBar(4, 8, QStringLiteral("312 MB"), BulkBar::Untick::shown, [] {}, [] {});
    bar->setContentsMargins(int(Space::s), 0, int(Space::s), 0);
    listColumn->addWidget(bar);
    // The table gets root as its owner, so its painter reads the root's appearance and accent
    // rather than those of the list widget.
    listColumn->addWidget(table(root));
    card(list, Radius::card);
    column->addWidget(list);

    title(column, QStringLiteral("Bulk bars: nothing ticked, with trailing content, a selection"));
    column->addWidget(new BulkBar(0, 8, std::nullopt, BulkBar::Untick::all, [] {}, [] {}));
    // An empty callback is passed in one handler slot, and a PillButton is passed as the trailing
    // content.
    column->addWidget(new BulkBar(2, 8, std::nullopt, BulkBar::Untick::all, {}, [] {},
                                  new PillButton(QStringLiteral("Sort by Size"))));
    // The second constructor form takes a count and a list of named actions. Every action here has
    // an empty handler.
    column->addWidget(new BulkBar(3, {{QStringLiteral("Open"), {}}, {QStringLiteral("Duplicate"), {}},
                                      {QStringLiteral("Move to Trash"), {}}, {QStringLiteral("Dropped"), {}}}));
    title(column, QStringLiteral("Suggestion cards"));
    column->addWidget(new SuggestionCard(QStringLiteral("Old caches"), 48'300'000,
                                         QStringLiteral("Files the site saved for speed and no longer reads. "
                                                        "Clearing them signs you out of nothing."),
                                         QStringLiteral("~/.cache/tarvock/mail"), QStringLiteral("folder"),
                                         std::nullopt, QStringLiteral("Review"), true, std::nullopt, [] {}));
    column->addWidget(new SuggestionCard(QStringLiteral("Duplicate apps"), std::nullopt,
                                         QStringLiteral("Two apps open the same site."), QString(),
                                         QStringLiteral("globe"), QStringLiteral("Looking for more"), std::nullopt,
                                         false, SuggestionCard::Tick{TickState::on, true, std::nullopt, {}}, [] {}));

    title(column, QStringLiteral("Tool row with its More menu, row buttons and status glyphs"));
    // enabled defaults to true; of the tools below, only Reveal is built disabled.
    const auto tool = [](const QString &name, bool enabled = true) {
        return OverflowToolRow::Tool{name, QStringLiteral("globe"), enabled, {}};
    };
    auto *tools = new OverflowToolRow({tool(QStringLiteral("Open")), tool(QStringLiteral("Duplicate")),
                                       tool(QStringLiteral("Reveal"), false), tool(QStringLiteral("Copy Address"))},
                                      {tool(QStringLiteral("Delete"))});
    tools->setFixedWidth(420);
    column->addWidget(tools);
    auto *pieces = new QHBoxLayout;
    pieces->setSpacing(int(Space::m));
    pieces->addWidget(new RowIconButton(QStringLiteral("folder"), QStringLiteral("Show in Files")));
    pieces->addWidget(new RowIconButton(QStringLiteral("magnifyingglass"), QStringLiteral("Find")));
    // Built then disabled, to show the unavailable look next to the two live buttons.
    auto *off = new RowIconButton(QStringLiteral("xmark.circle.fill"), QStringLiteral("Remove"));
    off->setEnabled(false);
    pieces->addWidget(off);
    // A QImage's pixels are not initialised by its constructor, so it is filled with transparent
    // before the symbol is painted on it.
    QImage glyph(36, 36, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter painter(&glyph);
        Symbol::paint(painter, QStringLiteral("globe"), QRectF(1, 1, 34, 34),
                      appearance == Appearance::dark ? Qt::white : Qt::black);
    }
    // Three variants of the same glyph: no mark, paused and attention.
    for (const std::optional<StatusGlyph::Mark> mark :
         {std::optional<StatusGlyph::Mark>(), std::optional(StatusGlyph::Mark::paused),
          std::optional(StatusGlyph::Mark::attention)}) {
        QImage shown = StatusGlyph::image(glyph, mark);
        // Only marked images are recoloured. SourceIn keeps each pixel's alpha and replaces its
        // colour with white.
        if (appearance == Appearance::dark && mark) {
            // Template images take the menu bar's ink; white on the dark sheet.
            QPainter ink(&shown);
            ink.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ink.fillRect(shown.rect(), Qt::white);
        }
        auto *label = new QLabel;
        label->setPixmap(QPixmap::fromImage(shown));
        pieces->addWidget(label);
    }
    pieces->addStretch();
    column->addLayout(pieces);

    title(column, QStringLiteral("Scroll bars on a card, at rest and dragged"));
    auto *scrolled = new QWidget;
    auto *bars = new QHBoxLayout(scrolled);
    bars->setContentsMargins(int(Space::m), int(Space::s), int(Space::m), int(Space::s));
    bars->setSpacing(int(Space::xl));
    // One bar at rest at value 0, and one held down at 150, the middle of the 0 to 300 range.
    for (const bool dragged : {false, true}) {
        auto *bar = new GlassScrollBar(Qt::Vertical);
        bar->setRange(0, 300);
        bar->setPageStep(100);
        bar->setValue(dragged ? 150 : 0);
        bar->setSliderDown(dragged);
        bar->setFixedHeight(96);
        bars->addWidget(bar);
    }
    bars->addStretch();
    card(scrolled, Radius::card);
    column->addWidget(scrolled);

    title(column, QStringLiteral("Menu-bar icon card, icon hidden"));
    column->addWidget(new MenuBarIconCard(QStringLiteral("Mail"), false));

    title(column, QStringLiteral("Standard menus, the Edit menu open on Copy"));
    QMenuBar *menus = StandardMenus::build(QStringLiteral("Tarvock"), [] {}, [] {});
    // Parenting the bar to root means Qt deletes it together with the sheet.
    menus->setParent(root);
    column->addWidget(menus);
    // The second top-level action's menu is taken as Edit.
    QMenu *edit = menus->actions().at(1)->menu();
    // The menu is never shown, so it is sized here before grab, which would otherwise render it at
    // an unsettled size.
    edit->adjustSize();
    for (QAction *item : edit->actions()) {
        // The item is matched by the same text that Copy::Menus supplies. If nothing matches, no
        // action is active.
        if (item->text() == HarbrixKit::Copy::Menus::copy())
            edit->setActiveAction(item);
    }
    auto *opened = new QLabel;
    // grab renders the menu into a pixmap, so the column holds a still picture and not a live
    // menu.
    opened->setPixmap(edit->grab());
    column->addWidget(opened);
    column->addStretch();

    // heightForWidth returns -1 when the layout has no height-for-width. Taking the largest of it,
    // sizeHint and minimumSizeHint gives a height that shows everything at width 560.
    const int height = root->heightForWidth(560);
    root->resize(560, std::max({height, root->sizeHint().height(), root->minimumSizeHint().height()}));
    root->show();
    root->setFocusPolicy(Qt::StrongFocus);
    root->setFocus();
    return root;
}
