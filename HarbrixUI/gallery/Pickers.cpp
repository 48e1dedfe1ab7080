// The gallery's sheet of recording, finding and picking: shortcut fields,
// the find field, its empty state, and the date and colour fields.

#include "Sheets.h"

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixKit/models/Shortcut.h"
#include "HarbrixUI/controls/FindField.h"
#include "HarbrixUI/controls/GlassColorWell.h"
#include "HarbrixUI/controls/GlassDatePicker.h"
#include "HarbrixUI/controls/ShortcutField.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/EmptyState.h"
#include "HarbrixUI/windows/NothingMatches.h"
#include "HarbrixUI/windows/SectionLabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace HarbrixUI;
using HarbrixKit::Shortcut;

namespace {

// Adds a small gap and a section label, then a horizontal row with medium spacing and extra-small
// top and bottom margins. The row is returned for the caller to fill.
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

} // namespace

// Builds the pickers sheet. The backdrop gets its appearance, offscreen flag and accent before any
// rows are added. After the sheet is shown and sized, the last shortcut field is put into
// recording and sent a key, so that state appears in the render.
QWidget *pickersSheet(Appearance appearance)
{
    auto *root = new Backdrop;
    setAppearance(root, appearance);
    setOffscreen(root, true);
    setAccent(root, Accent(HarbrixKit::AccentPair::tarvock()));
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(int(Space::xl), int(Space::xl), int(Space::xl), int(Space::xl));
    column->setSpacing(int(Space::s));

    using M = Shortcut::Modifiers;
    // The five fields follow the order in the title. The third passes true as its third argument.
    // The fourth is marked as recording, and the fifth starts empty and is sent a key press after
    // the sheet is shown.
    QHBoxLayout *row = line(column, QStringLiteral("Shortcut fields: not set, set, clashing, recording, refused"));
    row->addWidget(new ShortcutField(QStringLiteral("Shortcut"), std::nullopt, false, false));
    row->addWidget(new ShortcutField(QStringLiteral("Shortcut"), Shortcut{40, M({M::shift, M::command})}, false,
                                     false));
    row->addWidget(new ShortcutField(QStringLiteral("Shortcut"), Shortcut{96, M::control}, true, false));
    // The fourth field keeps its shortcut and is only marked to show recording. Unlike the fifth,
    // it is never sent a key.
    auto *preview = new ShortcutField(QStringLiteral("Shortcut"), Shortcut{40, M::command}, false, false);
    setShowsShortcutRecording(preview, true);
    row->addWidget(preview);
    auto *refused = new ShortcutField(QStringLiteral("Shortcut"), std::nullopt, false, false);
    row->addWidget(refused);
    row->addStretch();

    // The second find field is given text so that the empty field and one holding a search appear
    // side by side.
    row = line(column, QStringLiteral("Find field, empty and searching"));
    row->addWidget(new FindField(QStringLiteral("Search apps")));
    auto *searching = new FindField(QStringLiteral("Search apps"));
    searching->setText(QStringLiteral("mail"));
    row->addWidget(searching);

    row = line(column, QStringLiteral("Date fields and colour wells"));
    // A fixed moment makes every run draw the same date and time, whenever the gallery runs.
    const QDateTime moment(QDate(2026, 3, 14), QTime(9, 41));
    row->addWidget(new GlassDatePicker(QStringLiteral("Due"), moment, std::nullopt, false));
    // Each date field and colour well appears twice, first with its last argument false and then
    // with it true.
    row->addWidget(new GlassDatePicker(QStringLiteral("Reminder"), moment, std::nullopt, true));
    row->addWidget(new GlassColorWell(QStringLiteral("Fill"), QColor(0x3B82F6), false));
    row->addWidget(new GlassColorWell(QStringLiteral("Line"), QColor(0xF97316), true));
    row->addStretch();

    row = line(column, QStringLiteral("Nothing matches"));
    // The callback is empty because the sheet is only drawn.
    row->addWidget(nothingMatches([] {}));

    column->addStretch();
    // The width is fixed at 760. The height comes from the size hint, so every row fits.
    root->resize(760, root->sizeHint().height());
    root->show();
    // The root is made able to take focus and then takes it, before the last field starts
    // recording.
    root->setFocusPolicy(Qt::StrongFocus);
    root->setFocus();
    // Recording starts only after the sheet is shown and the root has focus. sendEvent then
    // delivers Shift+K synchronously, so whatever the field does with that key has already
    // happened when the caller renders the sheet.
    refused->startRecording();
    QKeyEvent shiftK(QEvent::KeyPress, Qt::Key_K, Qt::ShiftModifier, QStringLiteral("K"));
    QCoreApplication::sendEvent(refused, &shiftK);
    return root;
}
