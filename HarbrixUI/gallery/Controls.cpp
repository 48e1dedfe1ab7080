// The gallery's sheets of choice and input controls, notices, and settings.

#include "Sheets.h"

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/GlassProgress.h"
#include "HarbrixUI/controls/GlassSlider.h"
#include "HarbrixUI/controls/GlassStepper.h"
#include "HarbrixUI/controls/KeyCap.h"
#include "HarbrixUI/controls/MenuChip.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/EmptyState.h"
#include "HarbrixUI/windows/GlassWindow.h"
#include "HarbrixUI/windows/NoticeCard.h"
#include "HarbrixUI/windows/SectionLabel.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "HarbrixUI/windows/SettingsShell.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "HarbrixUI/windows/StepDots.h"
#include "HarbrixUI/windows/WindowFoot.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <memory>

using namespace HarbrixUI;
using HarbrixKit::TickState;

namespace {

// Builds the root of each flat sheet: a parentless Backdrop set to the given appearance, flagged
// by setOffscreen and given the tarvock accent. The caller owns it.
Backdrop *page(Appearance appearance)
{
    auto *root = new Backdrop;
    setAppearance(root, appearance);
    setOffscreen(root, true);
    setAccent(root, Accent(HarbrixKit::AccentPair::tarvock()));
    return root;
}

// Adds one titled section to the column: a small gap, a SectionLabel, and then a new horizontal
// row for the caller to fill, with Space::m between its widgets.
QHBoxLayout *line(QVBoxLayout *column, const QString &title)
{
    column->addSpacing(int(Space::s));
    column->addWidget(new SectionLabel(title));
    auto *row = new QHBoxLayout;
    row->setSpacing(int(Space::m));
    // Room for glows, which the container would clip.
    row->setContentsMargins(0, int(Space::xs), 0, int(Space::xs));
    column->addLayout(row);
    return row;
}

// Lets layouts and queued fits settle, with the focus on no control.
QWidget *settled(QWidget *root)
{
    // The root is made focusable and takes the focus itself, so no child control holds it. Events
    // posted while earlier ones are handled run only on a later pass, which is why processEvents
    // runs four rounds instead of one.
    root->setFocusPolicy(Qt::StrongFocus);
    root->setFocus();
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
    return root;
}

QWidget *finished(QWidget *root, int width)
{
    // The height comes from heightForWidth when the layout reports a positive value, and otherwise
    // from the size hint. Example: at width 720 with no height-for-width, the root becomes 720 by
    // sizeHint().height(). It is shown before settling, so the pending events include its show and
    // layout.
    root->resize(width, root->heightForWidth(width) > 0 ? root->heightForWidth(width) : root->sizeHint().height());
    root->show();
    return settled(root);
}

// Formats a stepper's value, for example 150 as "150%".
QString percent(int value)
{
    return QString::number(value) + QLatin1Char('%');
}

} // namespace

// One section per control family on a 720-wide page. A trailing stretch keeps a row's controls to
// the left where one is added.
QWidget *controlsSheet(Appearance appearance)
{
    Backdrop *root = page(appearance);
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(int(Space::xl), int(Space::xl), int(Space::xl), int(Space::xl));
    column->setSpacing(int(Space::s));

    QHBoxLayout *row = line(column, QStringLiteral("Chip picker"));
    auto *chips = new ChipPicker(QStringLiteral("Where the app lives"),
                                 {QStringLiteral("Dock"), QStringLiteral("Menu Bar"), QStringLiteral("Both")});
    // Index 1 selects "Menu Bar", the middle one of the three choices.
    chips->setSelectedIndex(1);
    row->addWidget(chips);
    row->addStretch();

    row = line(column, QStringLiteral("Sliders"));
    row->addWidget(new GlassSlider(QStringLiteral("Volume"), 0.6, 0, 1, 0.1, QStringLiteral("60%"), true));
    row->addWidget(new GlassSlider(QStringLiteral("Speed"), 3, 0, 10, 1, QStringLiteral("3"), false));

    row = line(column, QStringLiteral("Text fields"));
    row->addWidget(new GlassField(QStringLiteral("Paste a web address"), QStringLiteral("globe")));
    auto *filled = new GlassField(QStringLiteral("Name"));
    filled->setText(QStringLiteral("Mail"));
    row->addWidget(filled);
    row = line(column, QStringLiteral("Secure and monospaced fields"));
    // The secure and monospaced fields get sample text, so their filled look is on the sheet and
    // not only their placeholders.
    auto *secure = new GlassField(QStringLiteral("Password"), {}, GlassField::Kind::secure);
    secure->setText(QStringLiteral("correct horse"));
    row->addWidget(secure);
    auto *code = new GlassField(QStringLiteral("User agent"), {}, GlassField::Kind::monospaced);
    code->setText(QStringLiteral("Mozilla/5.0 (X11)"));
    row->addWidget(code);

    row = line(column, QStringLiteral("Steppers and key caps"));
    row->addWidget(new GlassStepper(QStringLiteral("Width"), 1200, 360, 4000, 10, true));
    // The two Zoom steppers differ only in their second argument, 100 against 50. The 50 equals
    // the third argument, so the same control is shown in two states.
    row->addWidget(new GlassStepper(QStringLiteral("Zoom"), 100, 50, 200, 10, false, percent));
    row->addWidget(new GlassStepper(QStringLiteral("Zoom"), 50, 50, 200, 10, false, percent));
    // Key caps take any label, from a single symbol or letter to a whole word such as "Delete".
    for (const QString &key : {QStringLiteral("\u2318"), QStringLiteral("\u21e7"), QStringLiteral("K"),
                               QStringLiteral("Delete")})
        row->addWidget(new KeyCap(key));
    row->addStretch();

    row = line(column, QStringLiteral("Progress"));
    // Values 0, 0.35 and 1.0 give three bars side by side, each held to at least 150 px wide.
    for (const double value : {0.0, 0.35, 1.0}) {
        auto *bar = new GlassProgress(QStringLiteral("Copying"), value, 6);
        bar->setMinimumWidth(150);
        row->addWidget(bar);
    }

    row = line(column, QStringLiteral("Tick boxes and menu chip"));
    // Covers the tick box's states: off, on, mixed with a label, and a disabled box that is off.
    row->addWidget(new TickBox(false));
    row->addWidget(new TickBox(true));
    row->addWidget(new TickBox(QStringLiteral("Some"), TickState::mixed));
    auto *disabled = new TickBox(false);
    disabled->setEnabled(false);
    row->addWidget(disabled);
    // Two labelled TickBoxStyle controls, one checked and one left unchecked.
    auto *toggle = new TickBoxStyle(QStringLiteral("Include photos"));
    toggle->setChecked(true);
    row->addWidget(toggle);
    row->addWidget(new TickBoxStyle(QStringLiteral("Include videos")));
    row->addWidget(new MenuChip(QStringLiteral("Size"),
                                QStringList{QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")},
                                1));
    row->addStretch();

    // The chip's menu as drawn: an empty first section's divider at the top,
    // a checkmark on the chosen item only.
    row = line(column, QStringLiteral("Menu chip's menu"));
    // Three sections: a titled one with no items, an untitled one with two items, and a titled one
    // with two items. The chip is only a local value whose makeMenu result is used; it is never
    // added to the row.
    const MenuChip sized(QStringLiteral("Size"),
                         {{QStringLiteral("Recent"), {}},
                          {std::nullopt, {QStringLiteral("Small"), QStringLiteral("Medium")}},
                          {QStringLiteral("Large sizes"), {QStringLiteral("Large"), QStringLiteral("Huge")}}},
                         1, [](int index) { return index == 3; });
    // Whatever makeMenu does with root, the unique_ptr deletes the menu when this function
    // returns. Only the grabbed pixmap outlives it.
    std::unique_ptr<QMenu> menu(sized.makeMenu(root));
    // The never-shown menu is resized to its hint first, so grab() paints it at its natural size.
    menu->resize(menu->sizeHint());
    auto *drawn = new QLabel;
    drawn->setPixmap(menu->grab());
    row->addWidget(drawn);
    row->addStretch();

    row = line(column, QStringLiteral("Step dots"));
    row->addWidget(new StepDots(5, 1));
    row->addStretch();
    // This final stretch keeps the sections at the top when the page is taller than they are.
    column->addStretch();
    return finished(root, 720);
}

// Notice cards in two columns on a 760-wide page, each card given the same 320 as its last
// argument: done cards on the left, a failed card and a locked card on the right.
QWidget *noticesSheet(Appearance appearance)
{
    Backdrop *root = page(appearance);
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(int(Space::xl), int(Space::xl), int(Space::xl), int(Space::xl));
    column->setSpacing(int(Space::s));

    QHBoxLayout *row = line(column, QStringLiteral("Notice cards"));
    auto *left = new QVBoxLayout;
    left->setSpacing(int(Space::xl));
    // The first card passes a value in every optional slot, including a Folder and two buttons.
    // The second passes std::nullopt in most slots and no buttons, so the full and the sparse
    // layouts both show.
    left->addWidget(new NoticeCard(NoticeOutcome::done, QStringLiteral("folder"), QStringLiteral("Exported 3 pages"),
                                   QStringLiteral("\u201cQuarterly report\u201d, pages 1 to 3"), std::nullopt,
                                   NoticeCard::Folder{QStringLiteral("Exports"), {}},
                                   {{QStringLiteral("Show"), false, {}}, {QStringLiteral("Open"), true, {}}}, 320));
    left->addWidget(new NoticeCard(NoticeOutcome::done, std::nullopt, QStringLiteral("Made Mail"), std::nullopt,
                                   QStringLiteral("It is in your Applications folder."), std::nullopt, {}, 320));
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->setSpacing(int(Space::xl));
    // The failed card has a single button, "Try Again", and the locked card below it has none.
    right->addWidget(new NoticeCard(NoticeOutcome::failed, std::nullopt, QStringLiteral("Couldn't export the pages"),
                                    QStringLiteral("The disk is full."),
                                    QStringLiteral("Free some space, then try again."), std::nullopt,
                                    {{QStringLiteral("Try Again"), true, {}}}, 320));
    right->addWidget(new NoticeCard(NoticeOutcome::locked, std::nullopt, QStringLiteral("The file is locked"),
                                    std::nullopt, QStringLiteral("Unlock it in its folder first."), std::nullopt, {},
                                    320));
    right->addStretch();
    row->addLayout(left);
    row->addLayout(right);
    row->addStretch();

    row = line(column, QStringLiteral("Empty state"));
    // One action, "Browse the Gallery", whose callback is left empty.
    row->addWidget(new EmptyState(QStringLiteral("globe"), QStringLiteral("No apps yet"),
                                  QStringLiteral("Paste a web address above, or pick a site from the gallery, and "
                                                 "your new app shows here."),
                                  EmptyState::Action{QStringLiteral("Browse the Gallery"), {}}, true));
    column->addStretch();
    return finished(root, 760);
}

// Unlike the other sheets, this is a real GlassWindow parented to qApp and shown at 560 by 400.
// The lambda receives the window and returns its content.
QWidget *settingsSheet(Appearance appearance)
{
    auto *owner = new GlassWindow(false, true, qApp);
    owner->show(QStringLiteral("Settings"), {560, 400}, {}, {}, [appearance](QWidget *window) {
        // The window does not come from page(), so it gets the same appearance, offscreen flag and
        // accent here.
        setAppearance(window, appearance);
        setOffscreen(window, true);
        setAccent(window, Accent(HarbrixKit::AccentPair::tarvock()));
        // Builds the General tab. It ignores the int it is called with and builds the same tab
        // each time.
        const auto general = [](int) -> QWidget * {
            auto *tab = new QWidget;
            auto *column = new QVBoxLayout(tab);
            column->setContentsMargins(0, 0, 0, int(Space::xs));
            column->setSpacing(int(Space::l));

            auto *window = new SettingsCard(QStringLiteral("Window"));
            window->addRow(new SettingsSwitch(QStringLiteral("Open at login"), std::nullopt, true));
            window->addRow(new SettingsSwitch(QStringLiteral("Show in the menu bar"),
                                              QStringLiteral("Open it again from Applications to get back here "
                                                             "while it's hidden."),
                                              false));
            // A row that is added and then hidden, so the card's handling of a hidden row among
            // visible ones is on the sheet.
            auto *hidden = new SettingsRow(QStringLiteral("Hidden row"), std::nullopt);
            window->addRow(hidden);
            hidden->hide();
            auto *chips = new ChipPicker(QStringLiteral("Lives in"), {QStringLiteral("Dock"),
                                                                       QStringLiteral("Menu Bar")});
            chips->setSelectedIndex(0);
            window->addRow(new SettingsRow(QStringLiteral("Lives in"), std::nullopt, chips));
            window->addRow(new SettingsRow(QStringLiteral("Zoom"), QStringLiteral("How large pages show"),
                                           new GlassStepper(QStringLiteral("Zoom"), 100, 50, 200, 10, false,
                                                            percent)));
            column->addWidget(window);

            // A card with no title and a single plain row.
            auto *plain = new SettingsCard(std::nullopt);
            plain->addRow(new SettingsRow(QStringLiteral("Version 1.0 (1)"), std::nullopt));
            column->addWidget(plain);

            auto *foot = new QWidget;
            auto *footRow = new QHBoxLayout(foot);
            footRow->setContentsMargins(0, 0, 0, 0);
            footRow->addStretch();
            // The foot holds a right-aligned, prominent Done button and goes through windowFoot
            // before joining the column.
            footRow->addWidget(new PillButton(QStringLiteral("Done"), {.prominent = true, .large = false}));
            windowFoot(foot, 0, true);
            column->addWidget(foot);
            return tab;
        };
        // The shell gets two tab titles but only the General builder, and 560, the same width the
        // window was shown at.
        return new SettingsShell(QStringLiteral("Tarvock"), {QStringLiteral("General"), QStringLiteral("About")}, 0,
                                 general, 560);
    });
    // Settles the window itself, not its owner, so the focus and pending events are handled for
    // the widget that is returned.
    return settled(owner->window());
}
