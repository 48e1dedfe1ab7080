/*
 * Supplies every English label, menu title and notice that a made app's shell shows, one function
 * per text. Fixed texts return a literal; builders join a literal with the name or host they are
 * given. all() calls each of them, builders with sample values, so every text can be checked from
 * one list.
 */
#include "SiteAppCore/webcontent/ShellWords.h"

namespace SiteAppCore::ShellWords {

using namespace Qt::StringLiterals;

QString about(const QString &name)
{
    // An empty name still leaves the trailing space, giving "About ".
    return QStringLiteral("About ") + name;
}

QString hide(const QString &name)
{
    return QStringLiteral("Hide ") + name;
}

QString hideOthers()
{
    return QStringLiteral("Hide Others");
}

QString showAll()
{
    return QStringLiteral("Show All");
}

QString quit(const QString &name)
{
    return QStringLiteral("Quit ") + name;
}

QString file()
{
    return QStringLiteral("File");
}

QString print()
{
    // The escape adds one ellipsis character rather than three dots, the form used for items that
    // open a further dialog; find and the password items do the same.
    return u"Print\u2026"_s;
}

QString closeWindow()
{
    return QStringLiteral("Close Window");
}

QString edit()
{
    return QStringLiteral("Edit");
}

QString undo()
{
    return QStringLiteral("Undo");
}

QString redo()
{
    return QStringLiteral("Redo");
}

QString cut()
{
    return QStringLiteral("Cut");
}

QString copy()
{
    return QStringLiteral("Copy");
}

QString paste()
{
    return QStringLiteral("Paste");
}

QString selectAll()
{
    return QStringLiteral("Select All");
}

QString find()
{
    return u"Find\u2026"_s;
}

QString findNext()
{
    return QStringLiteral("Find Next");
}

QString findPrevious()
{
    return QStringLiteral("Find Previous");
}

QString view()
{
    return QStringLiteral("View");
}

QString reload()
{
    return QStringLiteral("Reload Page");
}

QString clearCache()
{
    return QStringLiteral("Clear Cache");
}

QString showReader()
{
    return QStringLiteral("Show Reader");
}

QString hideReader()
{
    return QStringLiteral("Hide Reader");
}

QString actualSize()
{
    return QStringLiteral("Actual Size");
}

QString zoomIn()
{
    return QStringLiteral("Zoom In");
}

QString zoomOut()
{
    return QStringLiteral("Zoom Out");
}

QString go()
{
    return QStringLiteral("Go");
}

QString back()
{
    return QStringLiteral("Back");
}

QString forward()
{
    return QStringLiteral("Forward");
}

QString home()
{
    return QStringLiteral("Home");
}

QString copyAddress()
{
    return QStringLiteral("Copy Address");
}

QString window()
{
    return QStringLiteral("Window");
}

QString minimize()
{
    return QStringLiteral("Minimize");
}

QString zoomWindow()
{
    // Returns the same text as zoom, so all() lists "Zoom" twice.
    return QStringLiteral("Zoom");
}

QString findPlaceholder()
{
    return QStringLiteral("Find on this page");
}

QString notFound()
{
    return QStringLiteral("Not found");
}

QString done()
{
    return QStringLiteral("Done");
}

QString noOptions()
{
    // The message names no setting and takes no argument.
    return QStringLiteral("This app can't read its settings. Make it again in Tarvock.");
}

QString signInTo(const QString &host)
{
    // The host is appended without a trailing full stop, unlike the sentence builders further
    // down.
    return QStringLiteral("Sign in to ") + host;
}

QString signInLine()
{
    return QStringLiteral("This site asks for a name and password.");
}

QString signInFailed()
{
    return QStringLiteral("That name and password didn't work. Try again.");
}

QString signInPlain()
{
    return QStringLiteral("This connection isn't private.");
}

QString userName()
{
    return QStringLiteral("Name");
}

QString password()
{
    return QStringLiteral("Password");
}

QString signIn()
{
    return QStringLiteral("Sign In");
}

QString ok()
{
    return QStringLiteral("OK");
}

QString cancel()
{
    return QStringLiteral("Cancel");
}

QString fillPassword()
{
    return u"Fill Password\u2026"_s;
}

QString choosePasswordLine(const QString &host)
{
    // The host is placed mid-sentence, between two literals, and is not quoted.
    return QStringLiteral("Choose your login from Passwords. Search for ") + host + QStringLiteral(" in the list.");
}

QString typePasswordLine(const QString &host)
{
    return QStringLiteral("Type or paste your login for ") + host + QStringLiteral(".");
}

QString chooseFromPasswords()
{
    return u"Choose from Passwords\u2026"_s;
}

QString fill()
{
    return QStringLiteral("Fill");
}

QString strongPasswordFor(const QString &host)
{
    return QStringLiteral("Strong password for ") + host;
}

QString strongPasswordLine()
{
    // Names the platform directly, so this line is the same on every build.
    return QStringLiteral("macOS can't save it from this app, so Use Password also copies it.");
}

QString usePassword()
{
    return QStringLiteral("Use Password");
}

QString passwordCopied()
{
    return QStringLiteral("Password copied. Add it in Passwords to keep it.");
}

QString openPasswords()
{
    return QStringLiteral("Open Passwords");
}

QString showWindow()
{
    return QStringLiteral("Show Window");
}

QString hideWindow()
{
    return QStringLiteral("Hide Window");
}

QString alwaysOnTop()
{
    return QStringLiteral("Always on top");
}

QString alwaysOnTopItem()
{
    // Same words as alwaysOnTop in title case, for a menu item; alwaysOnTop keeps sentence case.
    return QStringLiteral("Always on Top");
}

QString zoom()
{
    return QStringLiteral("Zoom");
}

QString editThisApp()
{
    return QStringLiteral("Edit This App");
}

QString acknowledgements()
{
    return QStringLiteral("Acknowledgements");
}

QString loginApproval(const QString &name)
{
    // The name sits inside the sentence, so an empty name leaves "To open  at login".
    return QStringLiteral("To open ") + name + QStringLiteral(" at login, turn it on in Login Items.");
}

QString openLoginItems()
{
    return QStringLiteral("Open Login Items");
}

QString notNow()
{
    return QStringLiteral("Not Now");
}

QString keyTaken(const QString &name)
{
    // The possessive is appended to the name as given, including names that already end in "s".
    return QStringLiteral("Another app already uses ") + name + QStringLiteral("'s shortcut. Choose another in Tarvock.");
}

QStringList all()
{
    // Follows the order of the header declarations; builders get fixed sample names and hosts, so
    // this list is the same on every call.
    return {
        about(u"Site"_s),
        hide(u"Site"_s),
        hideOthers(),
        showAll(),
        quit(u"Site"_s),
        file(),
        print(),
        closeWindow(),
        edit(),
        undo(),
        redo(),
        cut(),
        copy(),
        paste(),
        selectAll(),
        find(),
        findNext(),
        findPrevious(),
        view(),
        reload(),
        clearCache(),
        showReader(),
        hideReader(),
        actualSize(),
        zoomIn(),
        zoomOut(),
        go(),
        back(),
        forward(),
        home(),
        copyAddress(),
        window(),
        minimize(),
        zoomWindow(),
        findPlaceholder(),
        notFound(),
        done(),
        noOptions(),
        signInTo(u"nas.local"_s),
        signInLine(),
        signInFailed(),
        signInPlain(),
        userName(),
        password(),
        signIn(),
        ok(),
        cancel(),
        fillPassword(),
        choosePasswordLine(u"github.com"_s),
        typePasswordLine(u"github.com"_s),
        chooseFromPasswords(),
        fill(),
        strongPasswordFor(u"example.com"_s),
        strongPasswordLine(),
        usePassword(),
        passwordCopied(),
        openPasswords(),
        showWindow(),
        hideWindow(),
        alwaysOnTop(),
        alwaysOnTopItem(),
        zoom(),
        editThisApp(),
        acknowledgements(),
        loginApproval(u"Site"_s),
        openLoginItems(),
        notNow(),
        keyTaken(u"Site"_s),
    };
}

} // namespace SiteAppCore::ShellWords
