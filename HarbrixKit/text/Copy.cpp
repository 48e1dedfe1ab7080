/*
 * Supplies the kit's user-visible texts: t looks a dotted key up in the current StringsTable with
 * the English default as fallback, and f does the same while handing over arguments for the
 * default's placeholders, %@ for text and %lld for integers, in order. Almost every public
 * function wraps one such lookup; a few compose two lookups or pick between keys, and a few build
 * plain strings that are never looked up, such as legalName, supportSubject and mailSubject.
 * StringsTable::current() is read on every call, so each result follows whichever table is current
 * at that moment.
 */
#include "HarbrixKit/text/Copy.h"

#include "HarbrixKit/config/KitResources.h"
#include "HarbrixKit/config/Product.h"
#include "HarbrixKit/config/StringsTable.h"
#include "HarbrixKit/models/KeyNames.h"
#include "HarbrixKit/models/Permission.h"
#include "HarbrixKit/models/TickState.h"
#include "HarbrixKit/text/DiagnosticReport.h"
#include "HarbrixKit/text/Formatting.h"

namespace HarbrixKit::Copy {

namespace {

// The key is taken as Latin-1 and the English default from a UTF-16 literal; used for texts
// without placeholders.
QString t(const char *key, const char16_t *english)
{
    return StringsTable::current().text(QLatin1String(key), QString::fromUtf16(english));
}

// The arguments fill the default's placeholders in the order they appear, e.g. stepOf(2, 5) passes
// {2, 5} for "Step %lld of %lld".
QString f(const char *key, const char16_t *english, const QList<TextArgument> &arguments)
{
    return StringsTable::current().text(QLatin1String(key), QString::fromUtf16(english), arguments);
}

} // namespace

// The bundle is the kit's own resources, the one whose strings table these keys belong to.
const Platform::Bundle &bundle()
{
    return kitResources();
}

// The QString form of the lookup, for keys that arrive at run time rather than as literals;
// Keys::name goes through it.
QString text(const QString &key, const QString &english)
{
    return StringsTable::current().text(key, english);
}

QString switchOn() { return t("switch.on", u"On"); }
QString switchOff() { return t("switch.off", u"Off"); }
QString stepOf(qint64 step, qint64 steps) { return f("onboarding.stepOf", u"Step %lld of %lld", {step, steps}); }

namespace Settings {
QString tabGeneral() { return t("settings.tab.general", u"General"); }
QString tabAbout() { return t("settings.tab.about", u"About"); }
QString openAtLogin() { return t("settings.openAtLogin", u"Open at login"); }
QString needsApproval() { return t("settings.needsApproval", u"Approve it in System Settings > Login Items & Extensions."); }
QString openLoginItems() { return t("settings.openLoginItems", u"Open Login Items & Extensions"); }
QString loginFailed()
{
    return t("settings.loginFailed", u"Couldn't change this. Try again from System Settings > Login Items & Extensions.");
}
QString loginItemsNotOpened()
{
    return t("settings.loginItemsNotOpened",
             u"Couldn't open Login Items & Extensions. Nothing on this computer is set up to show them.");
}
QString updates() { return t("settings.updates", u"Updates"); }
QString updatesDetail() { return t("settings.updatesDetail", u"Checks once a day and asks before installing."); }
QString updatesNotSetUp() { return t("settings.updatesNotSetUp", u"Updates aren't set up in this build yet."); }
QString checkForUpdates() { return t("settings.checkForUpdates", u"Check for Updates"); }
QString version(const QString &version) { return f("settings.version", u"Version %@", {version}); }
QString privacy(const Product &product)
{
    return f("settings.privacy",
             u"Nothing leaves your Mac. %@ goes online only to look for updates and to list the other apps in its box.",
             {product.name});
}
// Returned as is, never looked up, so it reads the same in every language.
QString legalName() { return QStringLiteral("Quelmerid Ltd"); }
QString siteLink(const Product &product) { return f("settings.siteLink", u"%@ on the web", {product.name}); }
// Not looked up: the subject stays the product name plus an English word whatever the language.
QString supportSubject(const Product &product) { return product.name + QStringLiteral(" support"); }
QString supportLine(const QString &email) { return f("settings.supportLine", u"Questions? Write to %@.", {email}); }
QString otherApps(const Product &product) { return f("settings.otherApps", u"Other apps in %@", {product.boxName}); }
QString getAllInBox(const Product &product) { return f("settings.getAllInBox", u"Get them all in %@", {product.boxName}); }
QString download() { return t("settings.download", u"Download"); }
} // namespace Settings

namespace Permission {
QString goTo(const HarbrixKit::Permission &permission)
{
    return f("permission.goTo", u"Go to %@.", {permission.panePath()});
}
QString turnOn(const Product &product) { return f("permission.turnOn", u"Turn on %@ in the list.", {product.name}); }
QString notListed(const Product &product)
{
    return f("permission.notListed", u"Not in the list? Click + under it and choose %@ from Applications.", {product.name});
}
QString stuck(const Product &product)
{
    // The product name fills two placeholders, so it is passed twice; stuckAddAgain below needs it
    // three times. The escape is the minus sign shown on the button under the list.
    return f("permission.stuck",
             u"Switched on, but %@ doesn't see it? Click %@ in the list, click \u2212 under it, "
             u"then press Open System Settings again.",
             {product.name, product.name});
}
QString stuckAddAgain(const Product &product)
{
    return f("permission.stuckAddAgain",
             u"Switched on, but %@ doesn't see it? Click %@ in the list, click \u2212 under it, "
             u"then click + and choose %@ again.",
             {product.name, product.name, product.name});
}
QString open() { return t("permission.open", u"Open System Settings"); }
QString againTitle(const HarbrixKit::Permission &permission)
{
    // Goes through shortName so the three known permissions get translated short names.
    return f("permission.againTitle", u"Allow %@ again", {shortName(permission)});
}
QString againDetail(const Product &product, const HarbrixKit::Permission &permission)
{
    return f("permission.againDetail",
             u"%@ had %@ before, and it's off now. macOS can turn it off after an update or a change in System Settings.",
             {product.name, shortName(permission)});
}
QString quitReopen() { return t("permission.quitReopen", u"Quit and Reopen"); }
QString waiting() { return t("permission.waiting", u"Waiting for the switch"); }
QString granted() { return t("permission.granted", u"Turned on"); }
// Three known ids have their own keys, with accessibility matched through
// Permission::accessibility().id; any other permission falls back, untranslated, to the last
// element of its pane path, or to its id when the pane path is empty.
QString shortName(const HarbrixKit::Permission &permission)
{
    if (permission.id == QLatin1String("screenRecording"))
        return t("permission.short.screenRecording", u"Screen Recording");
    if (permission.id == HarbrixKit::Permission::accessibility().id)
        return t("permission.short.accessibility", u"Accessibility");
    if (permission.id == QLatin1String("fullDiskAccess"))
        return t("permission.short.fullDiskAccess", u"Full Disk Access");
    return permission.pane.isEmpty() ? permission.id : permission.pane.last();
}
} // namespace Permission

namespace Shortcuts {
QString recording() { return t("shortcut.recording", u"Type the keys"); }
QString notSet() { return t("shortcut.notSet", u"Not set"); }
QString needsModifier() { return t("shortcut.needsModifier", u"Add Control, Option or Command"); }
QString clear() { return t("shortcut.clear", u"Clear shortcut"); }
QString help() { return t("shortcut.help", u"Click, then press the keys. Escape cancels, Delete clears."); }
// The names are first joined with the locale's list formatting, then fill the single placeholder.
QString sameAs(const QStringList &names) { return f("shortcut.sameAs", u"Also set for %@.", {Tools::joined(names)}); }
QString system() { return t("shortcut.system", u"macOS uses these keys too."); }
} // namespace Shortcuts

namespace Ticks {
QString state(TickState state)
{
    // All three named states return inside the switch; the empty result after it is reached only
    // for a value outside them.
    switch (state) {
    case TickState::on: return t("tick.on", u"Ticked");
    case TickState::off: return t("tick.off", u"Not ticked");
    case TickState::mixed: return t("tick.mixed", u"Some ticked");
    }
    return {};
}
// Two lookups so the size can be placed by the translation: count(3, 10) gives "3 of 10 ticked",
// and with a size of "2 MB" that becomes "3 of 10 ticked, 2 MB".
QString count(qint64 ticked, qint64 total, const std::optional<QString> &size)
{
    const QString counted = f("tick.count", u"%lld of %lld ticked", {ticked, total});
    if (!size)
        return counted;
    return f("tick.countSize", u"%@, %@", {counted, *size});
}
QString selected(qint64 count) { return f("tick.selected", u"%lld selected", {count}); }
QString allShown() { return t("tick.allShown", u"Tick All Shown"); }
QString none() { return t("tick.none", u"Untick All"); }
QString noneShown() { return t("tick.noneShown", u"Untick All Shown"); }
} // namespace Ticks

namespace Doing {
QString cancel() { return t("doing.cancel", u"Cancel"); }
QString undo() { return t("doing.undo", u"Undo"); }
QString stop() { return t("doing.stop", u"Stop"); }
QString showFolder(const QString &folder) { return f("doing.showFolder", u"Show %@ in Finder", {folder}); }
QString couldntOpen(const QString &address)
{
    return f("doing.couldntOpen", u"Couldn't open %@. Nothing on this computer is set up to open it.", {address});
}
} // namespace Doing

namespace Flow {
// The number is formatted as a percentage by Formatting::percent before it fills the text
// placeholder.
QString busy(qint64 percent) { return f("flow.busy", u"%@ done", {Formatting::percent(percent)}); }
QString working() { return t("flow.working", u"In progress"); }
QString skipped(qint64 count) { return f("flow.skipped", u"Skipped: %lld", {count}); }
QString copy() { return t("flow.copy", u"Copy"); }
QString putBack() { return t("flow.putBack", u"Put Back"); }
QString changedMind() { return t("flow.changedMind", u"Changed your mind?"); }
} // namespace Flow

namespace Tools {
QString more() { return t("tools.more", u"More"); }
QString joined(const QStringList &names) { return Formatting::joinedList(names, Formatting::locale()); }
} // namespace Tools

namespace MenuBar {
// Two separate keys rather than one with a flag, so each wording can be translated whole.
QString status(const QString &app, bool paused)
{
    if (paused)
        return f("menubar.paused", u"%@, paused", {app});
    return f("menubar.attention", u"%@, needs attention", {app});
}
QString showIcon() { return t("menubar.showIcon", u"Show in the menu bar"); }
QString showIconDetail(const QString &app)
{
    return f("menubar.showIconDetail", u"Open %@ again from Applications to get back here while it's hidden.", {app});
}
} // namespace MenuBar

namespace Find {
QString prompt() { return t("find.prompt", u"Search"); }
QString nothing() { return t("find.nothing", u"Nothing matches"); }
QString nothingLine() { return t("find.nothingLine", u"Try fewer letters, or clear the search to see every row."); }
QString clear() { return t("find.clear", u"Clear Search"); }
QString shown(qint64 shown, qint64 total)
{
    // All rows shown takes the shorter form: shown(5, 5) gives "5 shown", shown(2, 5) gives "2 of
    // 5 shown".
    if (shown == total)
        return f("find.shownAll", u"%lld shown", {shown});
    return f("find.shownOf", u"%lld of %lld shown", {shown, total});
}
} // namespace Find

namespace Menus {
QString settings() { return t("menu.settings", u"Settings\u2026"); }
QString quit(const QString &app) { return f("menu.quit", u"Quit %@", {app}); }
QString edit() { return t("menu.edit", u"Edit"); }
QString undo() { return t("menu.undo", u"Undo"); }
QString redo() { return t("menu.redo", u"Redo"); }
QString cut() { return t("menu.cut", u"Cut"); }
QString copy() { return t("menu.copy", u"Copy"); }
QString paste() { return t("menu.paste", u"Paste"); }
QString selectAll() { return t("menu.selectAll", u"Select All"); }
QString find() { return t("menu.find", u"Find"); }
QString window() { return t("menu.window", u"Window"); }
QString minimize() { return t("menu.minimize", u"Minimize"); }
QString close() { return t("menu.close", u"Close"); }
QString help() { return t("menu.help", u"Help"); }
QString helpFor(const QString &app) { return f("menu.helpFor", u"%@ Help", {app}); }
} // namespace Menus

namespace Keys {
QString control() { return t("key.control", u"Control"); }
QString option() { return t("key.option", u"Option"); }
QString shift() { return t("key.shift", u"Shift"); }
QString command() { return t("key.command", u"Command"); }
// Keys without a spoken name in KeyNames yield nullopt; the rest are looked up with the key and
// English default that KeyNames supplies.
std::optional<QString> name(quint16 keyCode)
{
    const std::optional<KeyNames::SpokenName> spoken = KeyNames::spokenName(keyCode);
    if (!spoken)
        return std::nullopt;
    return text(spoken->key, spoken->english);
}
} // namespace Keys

namespace Diagnostics {
QString button() { return t("diagnostics.button", u"Send a report"); }
QString caption(const QString &email, const Product &product)
{
    return f("diagnostics.caption",
             u"Opens an email to %@ with the app version, your Mac model and %@'s own log since it last opened. "
             u"You see it first. It carries no names and no file names.",
             {email, product.name});
}
QString title() { return t("diagnostics.title", u"Report for support"); }
QString lead() { return t("diagnostics.lead", u"This is everything the email carries. Nothing is sent until you send it."); }
QString openInMail() { return t("diagnostics.openInMail", u"Open in Mail"); }
QString copy() { return t("diagnostics.copy", u"Copy"); }
QString cancel() { return t("diagnostics.cancel", u"Cancel"); }
// The line limit comes from DiagnosticReport::lineLimit, so the footer follows any change to it.
QString footer(const QString &app)
{
    return f("diagnostics.footer",
             u"Log since %@ last opened, newest last, up to %lld lines. The computer's name is left out.",
             {app, DiagnosticReport::lineLimit});
}
// Not looked up; e.g. ("App", "1.2", "34") gives "App report 1.2 (34)".
QString mailSubject(const QString &name, const QString &version, const QString &build)
{
    return name + QStringLiteral(" report ") + version + QStringLiteral(" (") + build + u')';
}
// Without a support address the text asks the user to send the copied report on their own; with
// one it names the address.
QString mailNotOpened(const std::optional<QString> &email)
{
    if (!email)
        return t("diagnostics.mailNotOpened",
                 u"Nothing on this computer opened the mail. Copy the report and send it yourself.");
    return f("diagnostics.mailNotOpenedTo",
             u"Nothing on this computer opened the mail. Copy the report and send it to %@.", {*email});
}
} // namespace Diagnostics

} // namespace HarbrixKit::Copy
