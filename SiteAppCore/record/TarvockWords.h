#pragma once

#include "SiteAppCore/lookup/LookupProblem.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace SiteAppCore {

// The English words of the application's own screens. Integers are written
// in plain decimal; names and size texts are inserted as given.
namespace TarvockWords {

// Starting an app: the library field, the first-run example, the gallery, the menu
[[nodiscard]] QString pasteWebAddress();
[[nodiscard]] QString addressOrNamePrompt();
[[nodiscard]] QString pasteAddressHint();
[[nodiscard]] QString exampleAddress();
[[nodiscard]] QString exampleName();
[[nodiscard]] QString exampleLine();
[[nodiscard]] QString startFromSite();
[[nodiscard]] QString startFromSiteTitle();
[[nodiscard]] QString newFromSite();
[[nodiscard]] QString allSites();
[[nodiscard]] QString noSiteByName();
[[nodiscard]] QString notAnAddress();

// Library rows and their menu
[[nodiscard]] QString running();
[[nodiscard]] QString made();
[[nodiscard]] QString open();
[[nodiscard]] QString more();
[[nodiscard]] QString edit();
[[nodiscard]] QString duplicate();
[[nodiscard]] QString showInFinder();
[[nodiscard]] QString copyAddress();
[[nodiscard]] QString clearWebsiteDataMenu();
[[nodiscard]] QString moveToTrashMenu();
[[nodiscard]] QString fixReady();

// New-app and edit screens
[[nodiscard]] QString newApp();
[[nodiscard]] QString ownLoginsNote();
[[nodiscard]] QString name();
[[nodiscard]] QString address();
[[nodiscard]] QString lookingAtSite();
[[nodiscard]] QString makingApp();
[[nodiscard]] QString makeApp();
[[nodiscard]] QString saveChanges();
[[nodiscard]] QString saveNote();
[[nodiscard]] QString cancel();
[[nodiscard]] QString chooseIcon();
[[nodiscard]] QString chooseIconPrompt();
[[nodiscard]] QString notAPicture();
[[nodiscard]] QString useSiteIcon();
[[nodiscard]] QString moreOptions();
[[nodiscard]] QString back();

// Reasons a make failed, shown through makeFailed()
[[nodiscard]] QString nameTaken();
[[nodiscard]] QString cantWrite();
[[nodiscard]] QString signingFailed();

// Option tabs and where the app lives
[[nodiscard]] QString windowTab();
[[nodiscard]] QString pageTab();
[[nodiscard]] QString linksTab();
[[nodiscard]] QString shortcut();
[[nodiscard]] QString livesIn();
[[nodiscard]] QString dock();
[[nodiscard]] QString menuBar();
[[nodiscard]] QString openAtLogin();
[[nodiscard]] QString hideTitleBar();
[[nodiscard]] QString hideTitleBarNote();
[[nodiscard]] QString blockAds();
[[nodiscard]] QString blockAdsNote();

// Window options
[[nodiscard]] QString windowChangesNote();
[[nodiscard]] QString windowSize();
[[nodiscard]] QString sizeSmall();
[[nodiscard]] QString sizeMedium();
[[nodiscard]] QString sizeLarge();
[[nodiscard]] QString customSize();
[[nodiscard]] QString width();
[[nodiscard]] QString height();
[[nodiscard]] QString navigationButtons();
[[nodiscard]] QString showUnreadCount();
[[nodiscard]] QString showUnreadCountNote();
[[nodiscard]] QString rememberLastPage();
[[nodiscard]] QString rememberLastPageNote();
[[nodiscard]] QString privateMode();
[[nodiscard]] QString privateModeNote();
[[nodiscard]] QString usePasskeys();
[[nodiscard]] QString usePasskeysNote();
[[nodiscard]] QString passkeysUnavailable();
[[nodiscard]] QString passkeysPrivate();
[[nodiscard]] QString fillPasswords();
[[nodiscard]] QString fillPasswordsNote();

// Page options
[[nodiscard]] QString zoom();
[[nodiscard]] QString showsUpAs();
[[nodiscard]] QString showsUpAsNote();
[[nodiscard]] QString agentSafari();
[[nodiscard]] QString agentChrome();
[[nodiscard]] QString agentIPhone();
[[nodiscard]] QString userAgentHint();
[[nodiscard]] QString yourCSS();
[[nodiscard]] QString yourCSSNote();
[[nodiscard]] QString yourScript();
[[nodiscard]] QString yourScriptNote();
[[nodiscard]] QString customCodeNote();

// Link options
[[nodiscard]] QString allLinksInside();
[[nodiscard]] QString allLinksInsideNote();
[[nodiscard]] QString alsoKeepInside();
[[nodiscard]] QString alsoKeepInsideNote();
[[nodiscard]] QString keptSitesPlaceholder();
[[nodiscard]] QString downloadsGoTo();
[[nodiscard]] QString chooseFolder();

// Shortcut options
[[nodiscard]] QString shortcutNote();
[[nodiscard]] QString alwaysOnTop();
[[nodiscard]] QString alwaysOnTopNote();
[[nodiscard]] QString startHidden();
[[nodiscard]] QString startHiddenNote();

// Letting an app claim its site's links through the link router
[[nodiscard]] QString needsRouter();
[[nodiscard]] QString needsNewerRouter();
[[nodiscard]] QString routerNotDefault();
[[nodiscard]] QString updateAppFirst();
[[nodiscard]] QString getRouter();
[[nodiscard]] QString openRouter();

// Browsing window
[[nodiscard]] QString cantOpenPage();
[[nodiscard]] QString stop();

// Application settings and About
[[nodiscard]] QString appsGoIn();
[[nodiscard]] QString appsGoInNote();
[[nodiscard]] QString acknowledgements();
[[nodiscard]] QString tagline();
[[nodiscard]] QString siteNamesNotice();
// What Tarvock fetches; `otherAppsBox` names the box whose list of the
// maker's other apps it fetches too, when it does.
[[nodiscard]] QString privacyLine(const std::optional<QString> &otherAppsBox);

// Updating made apps
[[nodiscard]] QString update();
[[nodiscard]] QString waiting();
[[nodiscard]] QString updating();
[[nodiscard]] QString updated();
[[nodiscard]] QString notUpdated();

// The confirmation card for clearing website data and moving to the Trash
[[nodiscard]] QString clearData();
[[nodiscard]] QString moveToTrash();

// Notices of what the desktop would not open or show
[[nodiscard]] QString ok();

// Gallery group titles, also given by groupTitle()
[[nodiscard]] QString groupAssistants();
[[nodiscard]] QString groupWork();
[[nodiscard]] QString groupTasksAndNotes();
[[nodiscard]] QString groupMailAndCalendar();
[[nodiscard]] QString groupMessages();
[[nodiscard]] QString groupSocial();
[[nodiscard]] QString groupMusicAndVideo();
[[nodiscard]] QString groupReading();
[[nodiscard]] QString groupCoding();

// Builders
[[nodiscard]] QString lookupProblemText(LookupProblem problem);
// The gallery's spoken label of an entry: its name, then its host.
[[nodiscard]] QString joinedWithComma(const QString &text, const QString &detail);
// The title of a gallery group's raw value; unknown values capitalised.
[[nodiscard]] QString groupTitle(const QString &raw);
[[nodiscard]] QString appCount(qint64 count);
[[nodiscard]] QString makeFailed(const QString &reason);
// The name of a duplicate made for another account.
[[nodiscard]] QString numberedName(const QString &name, qint64 number);
[[nodiscard]] QString editTitle(const QString &name);
[[nodiscard]] QString claimLinksTitle(const QString &host);
[[nodiscard]] QString claimLinksNote(const QStringList &hosts);
[[nodiscard]] QString linksHeldBy(const QString &name);
[[nodiscard]] QString blockListVersion(qint64 version);
[[nodiscard]] QString updateApps(qint64 count);
[[nodiscard]] QString progress(qint64 done, qint64 total);
// The names joined as the user's locale joins a list.
[[nodiscard]] QString skippedOpenApps(const QStringList &names);
[[nodiscard]] QString clearDataQuestion(const QString &name);
[[nodiscard]] QString clearDataNote(const QString &name, const QString &size);
[[nodiscard]] QString trashQuestion(const QString &name);
[[nodiscard]] QString trashLoginsNote(bool loginsGoToo);
[[nodiscard]] QString trashAlsoLogins(const QString &size);
[[nodiscard]] QString didntQuit(const QString &name);
[[nodiscard]] QString quitsFirst(const QString &name);
[[nodiscard]] QString couldntOpen(const QString &name);
[[nodiscard]] QString couldntShowInFinder(const QString &name);
// What the desktop would not take, and the folder where the person finds it.
[[nodiscard]] QString nothingOpensIt(const QString &folder);
[[nodiscard]] QString nothingShowsIt(const QString &folder);
// Told after making, saving or updating apps whose passkeys the keyring
// kept off; the names joined as the user's locale joins a list.
[[nodiscard]] QString passkeysOff(const QStringList &names);
[[nodiscard]] QString passkeysOffUntilUnlocked(qsizetype apps);
// A browse window's line when the address of a link would not open.
[[nodiscard]] QString nothingOpensLink(const QString &address);
// A form's line when the address behind one of its buttons would not open.
[[nodiscard]] QString didntWork(const QString &action);

// Every word once, builders filled with sample arguments; for review, not
// read by the screens.
[[nodiscard]] QStringList all();

} // namespace TarvockWords
} // namespace SiteAppCore
