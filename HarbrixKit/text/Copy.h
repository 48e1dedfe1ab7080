#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {
class Bundle;
}

namespace HarbrixKit {

struct Permission;
struct Product;
enum class TickState;

// The kit's user-visible texts. Each is looked up under its dotted key in the
// kit resource bundle's strings table and falls back to the English default
// written here; a few plain texts are never looked up.
namespace Copy {

// A notice with a heading and a body line.
struct Line
{
    QString title;
    QString detail;

    bool operator==(const Line &) const = default;
};

[[nodiscard]] const Platform::Bundle &bundle();
[[nodiscard]] QString text(const QString &key, const QString &english);

[[nodiscard]] QString switchOn();
[[nodiscard]] QString switchOff();
[[nodiscard]] QString stepOf(qint64 step, qint64 steps);

namespace Settings {
[[nodiscard]] QString tabGeneral();
[[nodiscard]] QString tabAbout();
[[nodiscard]] QString openAtLogin();
[[nodiscard]] QString needsApproval();
[[nodiscard]] QString openLoginItems();
[[nodiscard]] QString loginFailed();
[[nodiscard]] QString loginItemsNotOpened();
[[nodiscard]] QString updates();
[[nodiscard]] QString updatesDetail();
[[nodiscard]] QString updatesNotSetUp();
[[nodiscard]] QString checkForUpdates();
[[nodiscard]] QString version(const QString &version);
[[nodiscard]] QString privacy(const Product &product);
[[nodiscard]] QString legalName();
[[nodiscard]] QString siteLink(const Product &product);
[[nodiscard]] QString supportSubject(const Product &product);
[[nodiscard]] QString supportLine(const QString &email);
[[nodiscard]] QString otherApps(const Product &product);
[[nodiscard]] QString getAllInBox(const Product &product);
[[nodiscard]] QString download();
} // namespace Settings

namespace Permission {
[[nodiscard]] QString goTo(const HarbrixKit::Permission &permission);
[[nodiscard]] QString turnOn(const Product &product);
[[nodiscard]] QString notListed(const Product &product);
[[nodiscard]] QString stuck(const Product &product);
[[nodiscard]] QString stuckAddAgain(const Product &product);
[[nodiscard]] QString open();
[[nodiscard]] QString againTitle(const HarbrixKit::Permission &permission);
[[nodiscard]] QString againDetail(const Product &product, const HarbrixKit::Permission &permission);
[[nodiscard]] QString quitReopen();
[[nodiscard]] QString waiting();
[[nodiscard]] QString granted();
[[nodiscard]] QString shortName(const HarbrixKit::Permission &permission);
} // namespace Permission

namespace Shortcuts {
[[nodiscard]] QString recording();
[[nodiscard]] QString notSet();
[[nodiscard]] QString needsModifier();
[[nodiscard]] QString clear();
[[nodiscard]] QString help();
[[nodiscard]] QString sameAs(const QStringList &names);
[[nodiscard]] QString system();
} // namespace Shortcuts

namespace Ticks {
[[nodiscard]] QString state(TickState state);
[[nodiscard]] QString count(qint64 ticked, qint64 total, const std::optional<QString> &size = std::nullopt);
[[nodiscard]] QString selected(qint64 count);
[[nodiscard]] QString allShown();
[[nodiscard]] QString none();
[[nodiscard]] QString noneShown();
} // namespace Ticks

namespace Doing {
[[nodiscard]] QString cancel();
[[nodiscard]] QString undo();
[[nodiscard]] QString stop();
[[nodiscard]] QString showFolder(const QString &folder);
// A link or address the desktop did not open.
[[nodiscard]] QString couldntOpen(const QString &address);
} // namespace Doing

namespace Flow {
[[nodiscard]] QString busy(qint64 percent);
[[nodiscard]] QString working();
[[nodiscard]] QString skipped(qint64 count);
[[nodiscard]] QString copy();
[[nodiscard]] QString putBack();
[[nodiscard]] QString changedMind();
} // namespace Flow

namespace Tools {
[[nodiscard]] QString more();
// The names joined with "and" in the formatting locale: "A, B, and C".
[[nodiscard]] QString joined(const QStringList &names);
} // namespace Tools

namespace MenuBar {
[[nodiscard]] QString status(const QString &app, bool paused);
[[nodiscard]] QString showIcon();
[[nodiscard]] QString showIconDetail(const QString &app);
} // namespace MenuBar

namespace Find {
[[nodiscard]] QString prompt();
[[nodiscard]] QString nothing();
[[nodiscard]] QString nothingLine();
[[nodiscard]] QString clear();
[[nodiscard]] QString shown(qint64 shown, qint64 total);
} // namespace Find

namespace Menus {
[[nodiscard]] QString settings();
[[nodiscard]] QString quit(const QString &app);
[[nodiscard]] QString edit();
[[nodiscard]] QString undo();
[[nodiscard]] QString redo();
[[nodiscard]] QString cut();
[[nodiscard]] QString copy();
[[nodiscard]] QString paste();
[[nodiscard]] QString selectAll();
[[nodiscard]] QString find();
[[nodiscard]] QString window();
[[nodiscard]] QString minimize();
[[nodiscard]] QString close();
[[nodiscard]] QString help();
[[nodiscard]] QString helpFor(const QString &app);
} // namespace Menus

namespace Keys {
[[nodiscard]] QString control();
[[nodiscard]] QString option();
[[nodiscard]] QString shift();
[[nodiscard]] QString command();
// The spoken name of a special key by its virtual key code; nothing for
// other keys.
[[nodiscard]] std::optional<QString> name(quint16 keyCode);
} // namespace Keys

namespace Diagnostics {
[[nodiscard]] QString button();
[[nodiscard]] QString caption(const QString &email, const Product &product);
[[nodiscard]] QString title();
[[nodiscard]] QString lead();
[[nodiscard]] QString openInMail();
[[nodiscard]] QString copy();
[[nodiscard]] QString cancel();
[[nodiscard]] QString footer(const QString &app);
[[nodiscard]] QString mailSubject(const QString &name, const QString &version, const QString &build);
// Open in Mail found nothing to open the mail; `email` is the support address.
[[nodiscard]] QString mailNotOpened(const std::optional<QString> &email);
} // namespace Diagnostics

} // namespace Copy
} // namespace HarbrixKit
