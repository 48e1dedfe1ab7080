/*
 * Supplies the application's English wording as functions that return QString, either fixed texts
 * or sentences built from their arguments. Composed texts join their arguments as given, with no
 * escaping or trimming, and several choose a singular or plural form from a count. groupTitle maps
 * gallery group keys to the group names and capitalizes any key it does not know. all() calls the
 * text functions with fixed sample arguments and returns the results in one list, so the whole set
 * of wording can be walked in a single pass.
 */
#include "SiteAppCore/record/TarvockWords.h"

#include "HarbrixKit/text/Formatting.h"

#include <QHash>
#include <QLocale>

namespace SiteAppCore::TarvockWords {

using namespace Qt::StringLiterals;

namespace {

// Each word's first letter upper case and its other letters lower case; words
// are separated by white space.
QString capitalized(const QString &text)
{
    // Walks the text by code point: a pair of surrogates is upper- or lower-cased as one letter,
    // which a lone QChar cannot do for characters outside the Basic Multilingual Plane. Runs of
    // spaces are kept, so "music  video" gives "Music  Video".
    QString out;
    bool wordStart = true;
    qsizetype i = 0;
    while (i < text.size()) {
        // A high surrogate at the very end has no partner and is taken as one unit.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString letter = text.mid(i, length);
        out += wordStart ? letter.toUpper() : letter.toLower();
        // Decided from the first unit alone; a surrogate pair is never a space, so only a real
        // space starts the next word.
        wordStart = letter.at(0).isSpace();
        i += length;
    }
    return out;
}

} // namespace

QString pasteWebAddress()
{
    return QStringLiteral("Paste a web address");
}

QString addressOrNamePrompt()
{
    return QStringLiteral("Paste a web address, or type a site's name");
}

QString pasteAddressHint()
{
    return QStringLiteral(
        "Paste a site's address above. Tarvock makes it an app with its own window and logins.");
}

QString exampleAddress()
{
    // Built from exampleName, so the example address and name always agree: the name in lower case
    // followed by ".example".
    return exampleName().toLower() + u".example"_s;
}

QString exampleName()
{
    return QStringLiteral("Fernpedia");
}

QString exampleLine()
{
    // Joins exampleAddress and exampleName into one sentence with no final full stop.
    return u"For example, "_s + exampleAddress() + u" becomes an app called "_s + exampleName();
}

QString startFromSite()
{
    return QStringLiteral("Start from a site");
}

QString startFromSiteTitle()
{
    // Title-case form of startFromSite; the two texts differ only in capitals.
    return QStringLiteral("Start from a Site");
}

QString newFromSite()
{
    return QStringLiteral("New from a Site");
}

QString allSites()
{
    return QStringLiteral("All Sites");
}

QString noSiteByName()
{
    // Points the user to pasting when a typed name finds no site, so making an app is still
    // possible.
    return QStringLiteral("No site here by that name. Paste its address to make it anyway.");
}

QString notAnAddress()
{
    return QStringLiteral("That doesn't look like a web address. Try one like app.example.com.");
}

QString running()
{
    return QStringLiteral("Running");
}

QString made()
{
    return QStringLiteral("Made");
}

QString open()
{
    return QStringLiteral("Open");
}

QString more()
{
    return QStringLiteral("More");
}

QString edit()
{
    return QStringLiteral("Edit");
}

QString duplicate()
{
    return QStringLiteral("Duplicate for Another Account");
}

QString showInFinder()
{
    return QStringLiteral("Show in Finder");
}

QString copyAddress()
{
    return QStringLiteral("Copy Address");
}

QString clearWebsiteDataMenu()
{
    // The menu form ends in U+2026; clearData is the same action without it.
    return QStringLiteral("Clear Website Data\u2026");
}

QString moveToTrashMenu()
{
    // The menu form ends in U+2026; moveToTrash is the same action without it.
    return QStringLiteral("Move to Trash\u2026");
}

QString fixReady()
{
    return QStringLiteral("A fix for this site is ready");
}

QString newApp()
{
    return QStringLiteral("New app");
}

QString ownLoginsNote()
{
    return QStringLiteral("It gets its own logins, apart from Safari and your other apps.");
}

QString name()
{
    return QStringLiteral("Name");
}

QString address()
{
    return QStringLiteral("Address");
}

QString lookingAtSite()
{
    return QStringLiteral("Looking at the site");
}

QString makingApp()
{
    return QStringLiteral("Making the app");
}

QString makeApp()
{
    return QStringLiteral("Make App");
}

QString saveChanges()
{
    return QStringLiteral("Save Changes");
}

QString saveNote()
{
    return QStringLiteral("Saving builds the app again. You stay signed in.");
}

QString cancel()
{
    return QStringLiteral("Cancel");
}

QString chooseIcon()
{
    return QStringLiteral("Choose Icon");
}

QString chooseIconPrompt()
{
    return QStringLiteral("Choose a picture for the app's icon.");
}

QString notAPicture()
{
    return QStringLiteral("That file isn't a picture Tarvock can use. Try a PNG or JPEG.");
}

QString useSiteIcon()
{
    return QStringLiteral("Use the Site's Icon");
}

QString moreOptions()
{
    return QStringLiteral("More Options");
}

QString back()
{
    return QStringLiteral("Back");
}

// The message for MakeError::nameTaken is given in full here, not built through makeFailed.
QString nameTaken()
{
    return QStringLiteral("An app with that name is already there. Pick a new name.");
}

QString cantWrite()
{
    return QStringLiteral(
        "Tarvock can't write to its apps folder. Check the folder's permissions in Finder.");
}

QString signingFailed()
{
    return QStringLiteral("macOS wouldn't sign it. Try again.");
}

QString windowTab()
{
    return QStringLiteral("Window");
}

QString pageTab()
{
    return QStringLiteral("Page");
}

QString linksTab()
{
    return QStringLiteral("Links");
}

QString shortcut()
{
    return QStringLiteral("Shortcut");
}

QString livesIn()
{
    return QStringLiteral("Lives in");
}

QString dock()
{
    return QStringLiteral("Dock");
}

QString menuBar()
{
    return QStringLiteral("Menu bar");
}

QString openAtLogin()
{
    return QStringLiteral("Open at login");
}

QString hideTitleBar()
{
    return QStringLiteral("Hide the title bar");
}

QString hideTitleBarNote()
{
    return QStringLiteral("The page runs to the top of the window.");
}

QString blockAds()
{
    return QStringLiteral("Block ads and trackers");
}

QString blockAdsNote()
{
    return QStringLiteral("From lists kept on your Mac, credited in Acknowledgements.");
}

QString windowChangesNote()
{
    return QStringLiteral("Window changes show the next time the app opens.");
}

QString windowSize()
{
    return QStringLiteral("Window size");
}

QString sizeSmall()
{
    return QStringLiteral("Small");
}

QString sizeMedium()
{
    return QStringLiteral("Medium");
}

QString sizeLarge()
{
    return QStringLiteral("Large");
}

QString customSize()
{
    return QStringLiteral("Custom");
}

QString width()
{
    return QStringLiteral("Width");
}

QString height()
{
    return QStringLiteral("Height");
}

QString navigationButtons()
{
    return QStringLiteral("Back and Forward buttons");
}

QString showUnreadCount()
{
    return QStringLiteral("Show unread count");
}

QString showUnreadCountNote()
{
    return QStringLiteral("Shows the number in the page's title on the app's icon.");
}

QString rememberLastPage()
{
    return QStringLiteral("Open where you left off");
}

QString rememberLastPageNote()
{
    return QStringLiteral("On the same site.");
}

QString privateMode()
{
    return QStringLiteral("Private");
}

QString privateModeNote()
{
    return QStringLiteral("Keeps no cookies or history, so you sign in each time.");
}

QString usePasskeys()
{
    return QStringLiteral("Use passkeys");
}

QString usePasskeysNote()
{
    return QStringLiteral("Sign in with a passkey from this Mac, your phone or a security key.");
}

QString passkeysUnavailable()
{
    // One of three passkey notes, with passkeysPrivate and usePasskeysNote; this file does not
    // choose between them.
    return QStringLiteral("Not available yet, so sites offer another way to sign in.");
}

QString passkeysPrivate()
{
    return QStringLiteral("Private apps don't use passkeys.");
}

QString fillPasswords()
{
    return QStringLiteral("Fill passwords");
}

QString fillPasswordsNote()
{
    return QStringLiteral(
        "Fill in logins from the Passwords app and offer a strong password when you sign up.");
}

QString zoom()
{
    return QStringLiteral("Zoom");
}

QString showsUpAs()
{
    return QStringLiteral("Shows up as");
}

QString showsUpAsNote()
{
    return QStringLiteral("Change this if a site says your browser is too old.");
}

QString agentSafari()
{
    return QStringLiteral("Safari");
}

QString agentChrome()
{
    return QStringLiteral("Chrome");
}

QString agentIPhone()
{
    return QStringLiteral("iPhone");
}

QString userAgentHint()
{
    return QStringLiteral("The browser name a site sees");
}

QString yourCSS()
{
    return QStringLiteral("Your CSS");
}

QString yourCSSNote()
{
    return QStringLiteral("Added to every page of the site");
}

QString yourScript()
{
    return QStringLiteral("Your script");
}

QString yourScriptNote()
{
    return QStringLiteral("Runs after each page loads");
}

QString customCodeNote()
{
    return QStringLiteral("Your CSS and script run only in this app.");
}

QString allLinksInside()
{
    return QStringLiteral("Keep every link inside");
}

QString allLinksInsideNote()
{
    return QStringLiteral("Links to other sites open here, not in your browser.");
}

QString alsoKeepInside()
{
    return QStringLiteral("Also keep inside");
}

QString alsoKeepInsideNote()
{
    return QStringLiteral("Sites whose links open here, such as your company's sign-in.");
}

QString keptSitesPlaceholder()
{
    return QStringLiteral("login.example");
}

QString downloadsGoTo()
{
    return QStringLiteral("Downloads go to");
}

QString chooseFolder()
{
    return QStringLiteral("Choose Folder");
}

QString shortcutNote()
{
    return QStringLiteral("Shows or hides the app from any app.");
}

QString alwaysOnTop()
{
    return QStringLiteral("Always on top");
}

QString alwaysOnTopNote()
{
    return QStringLiteral("Its window stays above other windows.");
}

QString startHidden()
{
    return QStringLiteral("Start hidden");
}

QString startHiddenNote()
{
    return QStringLiteral("Opens with only its icon in the menu bar.");
}

QString needsRouter()
{
    return QStringLiteral("Needs Veerwin, the BrimCask app that decides where each link opens.");
}

QString needsNewerRouter()
{
    return QStringLiteral("Needs a newer Veerwin.");
}

QString routerNotDefault()
{
    return QStringLiteral("Veerwin isn't your default browser yet, so links don't reach it.");
}

QString updateAppFirst()
{
    return QStringLiteral("Update this app first.");
}

QString getRouter()
{
    return QStringLiteral("Get Veerwin");
}

QString openRouter()
{
    return QStringLiteral("Open Veerwin");
}

QString cantOpenPage()
{
    return QStringLiteral("Can't open this page");
}

QString stop()
{
    return QStringLiteral("Stop");
}

QString appsGoIn()
{
    return QStringLiteral("Apps go in");
}

QString appsGoInNote()
{
    return QStringLiteral("Where Tarvock puts the apps it makes.");
}

QString acknowledgements()
{
    return QStringLiteral("Acknowledgements");
}

QString tagline()
{
    return QStringLiteral("Turns a website into a small Mac app of its own.");
}

QString siteNamesNotice()
{
    return QStringLiteral(
        "Site names and icons belong to their owners, and Tarvock isn't affiliated with them.");
}

QString privacyLine(const std::optional<QString> &otherAppsBox)
{
    // Without a box name the sentence ends after the daily fetch; with one, a clause naming it is
    // added before the full stop. e.g. "X" ends the text "..., and to list the other apps in X. It
    // doesn't look for updates."
    QString line = QStringLiteral(
        "Tarvock goes online only to look up the sites you type, for their names and icons, to show the pages "
        "you open in it, and to fetch its block lists and site gallery from Quelmerid once a day");
    if (otherAppsBox)
        line += QStringLiteral(", and to list the other apps in ") + *otherAppsBox;
    return line + QStringLiteral(". It doesn't look for updates.");
}

QString update()
{
    return QStringLiteral("Update");
}

QString waiting()
{
    return QStringLiteral("Waiting");
}

QString updating()
{
    return QStringLiteral("Updating");
}

QString updated()
{
    return QStringLiteral("Updated");
}

QString notUpdated()
{
    return QStringLiteral("Not updated");
}

QString clearData()
{
    return QStringLiteral("Clear Data");
}

QString moveToTrash()
{
    return QStringLiteral("Move to Trash");
}

QString groupAssistants()
{
    return QStringLiteral("Assistants");
}

QString groupWork()
{
    return QStringLiteral("Work");
}

QString groupTasksAndNotes()
{
    return QStringLiteral("Tasks and Notes");
}

QString groupMailAndCalendar()
{
    return QStringLiteral("Mail and Calendar");
}

QString groupMessages()
{
    return QStringLiteral("Messages");
}

QString groupSocial()
{
    return QStringLiteral("Social");
}

QString groupMusicAndVideo()
{
    return QStringLiteral("Music and Video");
}

QString groupReading()
{
    return QStringLiteral("Reading");
}

QString groupCoding()
{
    return QStringLiteral("Coding");
}

QString lookupProblemText(LookupProblem problem)
{
    // Both cases return; a value outside the enum falls through to the empty text.
    switch (problem) {
    case LookupProblem::notFound:
        return QStringLiteral("That address gave no page. Check it, or make the app as it is.");
    case LookupProblem::noAnswer:
        return QStringLiteral(
            "The site didn't answer. You can still make the app, with a letter for its icon.");
    }
    return {};
}

QString joinedWithComma(const QString &text, const QString &detail)
{
    // e.g. ("Name", "host") gives "Name, host".
    return text + u", "_s + detail;
}

QString groupTitle(const QString &raw)
{
    // Built on the first call from the group functions and kept for the program's life.
    static const QHash<QString, QString> titles = {
        {u"ai"_s, groupAssistants()},       {u"work"_s, groupWork()},
        {u"tasks"_s, groupTasksAndNotes()}, {u"mail"_s, groupMailAndCalendar()},
        {u"chat"_s, groupMessages()},       {u"social"_s, groupSocial()},
        {u"media"_s, groupMusicAndVideo()}, {u"reading"_s, groupReading()},
        {u"code"_s, groupCoding()},
    };
    // Keys match exactly and by case: "ai" finds its group, while "AI" is not found and becomes
    // "Ai".
    if (const auto found = titles.constFind(raw); found != titles.constEnd())
        return *found;
    // e.g. "travel tips" gives "Travel Tips".
    return capitalized(raw);
}

QString appCount(qint64 count)
{
    // Only exactly 1 is singular; 0 gives "0 apps".
    return count == 1 ? u"1 app"_s : QString::number(count) + u" apps"_s;
}

QString makeFailed(const QString &reason)
{
    // reason is added after a space, so passing cantWrite() gives one message of two sentences.
    return u"The app couldn't be made. "_s + reason;
}

QString numberedName(const QString &name, qint64 number)
{
    // e.g. ("Mail", 2) gives "Mail 2".
    return name + u' ' + QString::number(number);
}

QString editTitle(const QString &name)
{
    return u"Edit "_s + name;
}

QString claimLinksTitle(const QString &host)
{
    // e.g. "a.example" gives "Open a.example links here".
    return u"Open "_s + host + u" links here"_s;
}

QString claimLinksNote(const QStringList &hosts)
{
    QString joined;
    // Fewer than two hosts gives the only host, or the empty text when there is none, through
    // value(0). Otherwise commas join all but the last, then "or": {a, b, c} gives "a, b or c".
    if (hosts.size() < 2)
        joined = hosts.value(0);
    else
        joined = hosts.first(hosts.size() - 1).join(u", "_s) + u" or "_s + hosts.last();
    return u"A link to "_s + joined + u" in any app opens here. Veerwin sends it."_s;
}

QString linksHeldBy(const QString &name)
{
    return name + u" already opens these links. Turn it off there first."_s;
}

QString blockListVersion(qint64 version)
{
    return u"Block list version "_s + QString::number(version);
}

QString updateApps(qint64 count)
{
    // Singular only for exactly 1; e.g. 3 gives "Update 3 Apps".
    return count == 1 ? u"Update 1 App"_s : u"Update "_s + QString::number(count) + u" Apps"_s;
}

QString progress(qint64 done, qint64 total)
{
    // e.g. (2, 5) gives "2 of 5"; the two numbers are not checked against each other.
    return QString::number(done) + u" of "_s + QString::number(total);
}

QString skippedOpenApps(const QStringList &names)
{
    // One name takes the singular sentence. Any other count, none included, joins the names
    // through HarbrixKit::Formatting::joinedList for the default locale and uses the plural
    // sentence.
    if (names.size() == 1)
        return names.first() + u" was open. Press Update on its row when you're ready."_s;
    return HarbrixKit::Formatting::joinedList(names, QLocale())
           + u" were open. Press Update on their rows when you're ready."_s;
}

QString clearDataQuestion(const QString &name)
{
    return u"Clear "_s + name + u"'s website data?"_s;
}

QString clearDataNote(const QString &name, const QString &size)
{
    // size is shown as given, inside parentheses, e.g. "12.4 MB".
    return u"Its logins, cookies and cache go ("_s + size + u"). "_s + name
           + u" stays, signed out."_s;
}

QString trashQuestion(const QString &name)
{
    return u"Move "_s + name + u" to the Trash?"_s;
}

QString trashLoginsNote(bool loginsGoToo)
{
    // true when the logins are removed along with the app, false when they stay on this Mac.
    if (loginsGoToo)
        return QStringLiteral(
            "Its logins and settings go with it, so if you put it back, it starts signed out.");
    return QStringLiteral(
        "Its logins stay on this Mac, so if you put it back from the Trash, it's still signed in.");
}

QString trashAlsoLogins(const QString &size)
{
    // size goes inside the parentheses as given; the closing one is added as a single character.
    return u"Also remove its logins and settings ("_s + size + u')';
}

QString didntQuit(const QString &name)
{
    return name + u" didn't quit. Quit it, then try again."_s;
}

QString quitsFirst(const QString &name)
{
    return name + u" quits first."_s;
}

QString ok()
{
    return QStringLiteral("OK");
}

QString couldntOpen(const QString &name)
{
    return u"Couldn't open "_s + name;
}

QString couldntShowInFinder(const QString &name)
{
    return u"Couldn't show "_s + name + u" in Finder"_s;
}

QString nothingOpensIt(const QString &folder)
{
    // folder is inserted as given and followed by a full stop; nothingShowsIt differs only in its
    // verb.
    return u"Nothing on this computer is set up to open it. It's in "_s + folder + u'.';
}

QString nothingShowsIt(const QString &folder)
{
    return u"Nothing on this computer is set up to show it. It's in "_s + folder + u'.';
}

QString passkeysOff(const QStringList &names)
{
    // The names are joined as in skippedOpenApps; the sentence reads the same for one name or
    // several.
    return u"Passkeys are off for "_s + HarbrixKit::Formatting::joinedList(names, QLocale());
}

QString passkeysOffUntilUnlocked(qsizetype apps)
{
    // Only exactly one app gets "Save the app again"; any other count gets "Save each app again".
    if (apps == 1)
        return QStringLiteral("They stay off until your keyring is unlocked. Save the app again to turn them on.");
    return QStringLiteral("They stay off until your keyring is unlocked. Save each app again to turn them on.");
}

QString nothingOpensLink(const QString &address)
{
    // address is shown as given, e.g. a non-web address such as "tel:123".
    return u"Nothing on this computer is set up to open "_s + address + u'.';
}

QString didntWork(const QString &action)
{
    // action is a control's text, e.g. openRouter() as all() passes it.
    return action + u" didn't work. Nothing on this computer is set up to open it."_s;
}

QStringList all()
{
    // These fixed samples fill in the composed texts; name is also the example name, so every
    // sample matches the example line.
    const QString name = exampleName();
    const QString secondName = QStringLiteral("Notes");
    // Two hosts, so claimLinksNote takes its list form ("a or b") while claimLinksTitle uses the
    // first.
    const QStringList hosts = {QStringLiteral("fernpedia.example"),
                               QStringLiteral("wiki.fernpedia.example")};
    const QString size = QStringLiteral("12.4 MB");
    // Both sides of each choice are included: appCount and updateApps with 1 and 3,
    // trashLoginsNote with false and true, privacyLine with and without a box, and one or two
    // names where names are joined. TarvockWords::name() is qualified because the local name above
    // hides the function. groupTitle is called only with a known key, so the capitalizing fallback
    // never shows in the list.
    return {
        lookupProblemText(LookupProblem::noAnswer),
        lookupProblemText(LookupProblem::notFound),
        pasteWebAddress(),
        pasteAddressHint(),
        exampleAddress(),
        exampleName(),
        exampleLine(),
        appCount(1),
        appCount(3),
        running(),
        open(),
        more(),
        showInFinder(),
        copyAddress(),
        notAnAddress(),
        newApp(),
        TarvockWords::name(),
        address(),
        hideTitleBar(),
        hideTitleBarNote(),
        ownLoginsNote(),
        lookingAtSite(),
        cancel(),
        makeApp(),
        makingApp(),
        made(),
        makeFailed(cantWrite()),
        makeFailed(signingFailed()),
        nameTaken(),
        cantWrite(),
        signingFailed(),
        edit(),
        duplicate(),
        numberedName(name, 2),
        editTitle(name),
        saveNote(),
        saveChanges(),
        chooseIcon(),
        chooseIconPrompt(),
        notAPicture(),
        moreOptions(),
        back(),
        windowTab(),
        pageTab(),
        linksTab(),
        navigationButtons(),
        rememberLastPage(),
        rememberLastPageNote(),
        privateMode(),
        privateModeNote(),
        usePasskeys(),
        usePasskeysNote(),
        passkeysUnavailable(),
        passkeysPrivate(),
        fillPasswords(),
        fillPasswordsNote(),
        cantOpenPage(),
        stop(),
        zoom(),
        showsUpAs(),
        showsUpAsNote(),
        agentSafari(),
        agentChrome(),
        agentIPhone(),
        yourCSS(),
        yourCSSNote(),
        yourScript(),
        yourScriptNote(),
        customCodeNote(),
        allLinksInside(),
        allLinksInsideNote(),
        alsoKeepInside(),
        alsoKeepInsideNote(),
        keptSitesPlaceholder(),
        claimLinksTitle(hosts.first()),
        claimLinksNote(hosts),
        needsRouter(),
        needsNewerRouter(),
        routerNotDefault(),
        updateAppFirst(),
        linksHeldBy(secondName),
        getRouter(),
        openRouter(),
        downloadsGoTo(),
        chooseFolder(),
        appsGoIn(),
        appsGoInNote(),
        useSiteIcon(),
        windowChangesNote(),
        windowSize(),
        sizeSmall(),
        sizeMedium(),
        sizeLarge(),
        customSize(),
        width(),
        height(),
        userAgentHint(),
        livesIn(),
        dock(),
        menuBar(),
        openAtLogin(),
        shortcut(),
        shortcutNote(),
        alwaysOnTop(),
        alwaysOnTopNote(),
        startHidden(),
        startHiddenNote(),
        blockAds(),
        blockAdsNote(),
        showUnreadCount(),
        showUnreadCountNote(),
        acknowledgements(),
        tagline(),
        blockListVersion(12),
        update(),
        updateApps(1),
        updateApps(3),
        progress(2, 5),
        waiting(),
        updating(),
        updated(),
        notUpdated(),
        skippedOpenApps({name}),
        skippedOpenApps({name, secondName}),
        clearWebsiteDataMenu(),
        clearDataQuestion(name),
        clearDataNote(name, size),
        clearData(),
        moveToTrashMenu(),
        moveToTrash(),
        trashQuestion(name),
        trashLoginsNote(false),
        trashLoginsNote(true),
        trashAlsoLogins(size),
        quitsFirst(name),
        didntQuit(name),
        ok(),
        couldntOpen(name),
        couldntShowInFinder(name),
        nothingOpensIt(u"/Users/you/Applications/Tarvock"_s),
        nothingShowsIt(u"/Users/you/Applications/Tarvock"_s),
        passkeysOff({name}),
        passkeysOff({name, secondName}),
        passkeysOffUntilUnlocked(1),
        passkeysOffUntilUnlocked(2),
        nothingOpensLink(u"tel:123"_s),
        didntWork(openRouter()),
        addressOrNamePrompt(),
        startFromSite(),
        startFromSiteTitle(),
        newFromSite(),
        allSites(),
        noSiteByName(),
        joinedWithComma(name, hosts.first()),
        siteNamesNotice(),
        fixReady(),
        groupAssistants(),
        groupWork(),
        groupTasksAndNotes(),
        groupMailAndCalendar(),
        groupMessages(),
        groupSocial(),
        groupMusicAndVideo(),
        groupReading(),
        groupCoding(),
        groupTitle(u"ai"_s),
        privacyLine(std::nullopt),
        privacyLine(u"BrimCask"_s),
    };
}

} // namespace SiteAppCore::TarvockWords
