/*
 * Tests password filling at four levels: detect gives form fields the roles user, current or new;
 * mayFill decides whether a frame may be filled under the app's LinkRules; the JSON readers and
 * writers carry messages between the page script and the host; and the injected script runs in a
 * WebPage. In the script tests, the host answers scan messages with detect's roles and ask
 * messages with a login. Each script test loads the page, waits for the first scan, and then
 * triggers focus scans and asks in turn, polling for each result.
 */
#include "SiteAppCore/webcontent/PasswordPage.h"

#include "SiteAppCore/links/LinkRules.h"

#include "QtPrinters.h"
#include "WebPage.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using Field = PasswordPage::Field;
using Role = PasswordPage::Role;
using Roles = QMap<qsizetype, Role>;

namespace {

// Builds a Field from the parts the role tests vary. form defaults to 0 and visible to true, and
// every other member keeps Field's default, so a case compared against a scanned or decoded field
// must set name, id and the length members itself.
Field field(const char *type, const char *autocomplete = "", qint64 form = 0, bool visible = true)
{
    Field f;
    f.type = QString::fromUtf8(type);
    f.autocomplete = QString::fromUtf8(autocomplete);
    f.form = form;
    f.visible = visible;
    return f;
}

} // namespace

// Each case lists fields in page order and the roles expected by index. A field with no role is
// absent from the map, so an empty map means no login was found. For example, with tel, text,
// checkbox, password and no tokens, the text at index 1 becomes the user as the nearest field
// before the password, and index 3 is current. An email token at index 0 instead wins over two
// nearer text fields.
TEST(PasswordPage, Roles)
{
    const struct
    {
        // Streamed with a failing comparison to name the case.
        const char *name;
        QList<Field> fields;
        // Maps a field's index in fields to the role detect should give it; fields without a role
        // are never keys.
        Roles roles;
    } cases[] = {
        {"sign-up", {field("text"), field("password", "new-password")}, {{0, Role::user}, {1, Role::new_}}},
        {"one password is the current one", {field("email"), field("password")}, {{0, Role::user}, {1, Role::current}}},
        {"two passwords without tokens", {field("password"), field("password")}, {{0, Role::new_}, {1, Role::new_}}},
        {"change form", {field("password", "current-password"), field("password", "New-Password")},
         {{0, Role::current}, {1, Role::new_}}},
        {"user name alone", {field("text", "section-a username webauthn")}, {{0, Role::user}}},
        {"email alone is no login", {field("email", "email")}, {}},
        {"user name of another type", {field("search", "username"), field("tel", "username")}, {{1, Role::user}}},
        {"a token beats nearness",
         {field("email", "email"), field("text"), field("text"), field("password")},
         {{0, Role::user}, {3, Role::current}}},
        {"nearest without tokens", {field("tel"), field("text"), field("checkbox"), field("password")},
         {{1, Role::user}, {3, Role::current}}},
        {"nothing after the password is the user",
         {field("password"), field("text", "username")}, {{0, Role::current}}},
        {"hidden fields and other forms",
         {field("text", "", 0, false), field("text", "", 1), field("password", "", 0), field("text", "username", -1)},
         {{2, Role::current}, {3, Role::user}}},
        {"no fields", {}, {}},
    };
    // Whole maps are compared, so an extra role on any field fails a case as much as a missing
    // one.
    for (const auto &c : cases)
        EXPECT_EQ(PasswordPage::detect(c.fields), c.roles) << c.name;
}

// mayFill takes the frame's scheme and host, whether it is the main frame, the page URL if known,
// the app's rules, whether a sign-in is under way, and whether this is a developer build. Scheme
// and host match whatever their case. A subframe, a missing page, or a page whose scheme or host
// differs from the frame's never fills, and neither does a host outside the app's domain and the
// lists it is given.
TEST(PasswordPage, MayFill)
{
    // The app lives on mail.example.com and keeps example.net, a public suffix and one provider
    // subdomain. sso.corp.example is passed in the last list, and the cases show it filling
    // outside sign-in.
    const LinkRules rules(QUrl(QStringLiteral("https://mail.example.com/")),
                          {QStringLiteral("example.net"), QStringLiteral("co.uk"), QStringLiteral("team.okta.com")},
                          false, {QStringLiteral("sso.corp.example")});
    const struct
    {
        const char *scheme;
        const char *host;
        bool mainFrame;
        const char *page;
        // Lets a wildcard provider host fill, yet the explore case shows it does not open every
        // page of a known host.
        bool signingIn;
        // Even when set, plain http is refused while the app itself is served over https.
        bool testBuild;
        bool may;
    } cases[] = {
        {"https", "mail.example.com", true, "https://mail.example.com/login", false, false, true},
        {"HTTPS", "Login.Example.com", true, "https://login.example.com/", false, false, true},
        {"https", "www.example.net", true, "https://www.example.net/", false, false, true},
        {"https", "mail.example.com", false, "https://mail.example.com/", false, false, false},
        {"https", "mail.example.com", true, nullptr, false, false, false},
        {"https", "mail.example.com", true, "mailto:a@example.com", false, false, false},
        {"https", "mail.example.com", true, "https://other.example.org/", false, false, false},
        {"https", "mail.example.com", true, "http://mail.example.com/", false, false, false},
        {"http", "mail.example.com", true, "http://mail.example.com/", false, true, false},
        {"http", "localhost", true, "http://localhost:8080/", false, true, false},
        {"https", "example.org", true, "https://example.org/", false, false, false},
        // Outside sign-in pages: only the table's pages and the stand-ins.
        {"https", "accounts.google.com", true, "https://accounts.google.com/signin", false, false, true},
        {"https", "github.com", true, "https://github.com/login", false, false, true},
        {"https", "github.com", true, "https://github.com/explore", true, false, false},
        {"https", "sso.corp.example", true, "https://sso.corp.example/saml", false, false, true},
        // Wildcard providers only while signing in, unless kept by the app.
        {"https", "acme.okta.com", true, "https://acme.okta.com/login", false, false, false},
        {"https", "acme.okta.com", true, "https://acme.okta.com/login", true, false, true},
        {"https", "team.okta.com", true, "https://team.okta.com/", false, false, true},
        // A kept public suffix gives nothing, and a suffix itself never fills.
        {"https", "shop.co.uk", true, "https://shop.co.uk/", false, false, false},
        {"https", "co.uk", true, "https://co.uk/", false, false, false},
    };
    for (const auto &c : cases) {
        // A null page becomes std::nullopt, which the no-page case expects never to fill.
        const std::optional<QUrl> page = c.page ? std::optional(QUrl(QString::fromUtf8(c.page))) : std::nullopt;
        EXPECT_EQ(PasswordPage::mayFill(QString::fromUtf8(c.scheme), QString::fromUtf8(c.host), c.mainFrame, page,
                                        rules, c.signingIn, c.testBuild),
                  c.may)
            << c.scheme << "://" << c.host << " on " << (c.page ? c.page : "no page");
    }

    // Plain http only for an app on this computer, and only in a developer build.
    const LinkRules local(QUrl(QStringLiteral("http://localhost:8080/")), {}, false, {});
    // Upper case in the page's host still matches the frame host localhost.
    const QUrl page(QStringLiteral("http://LOCALHOST:8080/login"));
    EXPECT_TRUE(PasswordPage::mayFill(QStringLiteral("http"), QStringLiteral("localhost"), true, page, local, false, true));
    // The same request outside a developer build is refused.
    EXPECT_FALSE(PasswordPage::mayFill(QStringLiteral("http"), QStringLiteral("localhost"), true, page, local, false, false));
}

// Round-trips a fully set Field, then checks that decode refuses an object with a key missing, a
// fractional number where an integer is read, or a number where a bool is read. scan, ask and
// scanAnswer are checked against hand-written JSON.
TEST(PasswordPage, MessageReaders)
{
    Field full = field("password", "new-password", 2);
    full.name = QStringLiteral("pw");
    full.id = QStringLiteral("pw1");
    full.maxLength = 40;
    full.minLength = 12;
    full.rules = QStringLiteral("required: digit");
    // Equality covers every member, so this fails if encode drops or decode misreads any of them.
    EXPECT_EQ(Field::decode(full.encode()), full);

    QJsonObject fractional = full.encode();
    fractional.insert(QStringLiteral("form"), 1.5);
    QJsonObject missing = full.encode();
    missing.remove(QStringLiteral("rules"));
    QJsonObject mistyped = full.encode();
    mistyped.insert(QStringLiteral("visible"), 1);
    // Each object differs from a good encoding in one key only, so each failure points at a single
    // check in decode.
    for (const QJsonObject &bad : {fractional, missing, mistyped})
        EXPECT_FALSE(Field::decode(bad));

    // A scan message is the fields array plus the start flag.
    const QJsonObject scan{{QStringLiteral("fields"), QJsonArray{full.encode()}}, {QStringLiteral("start"), true}};
    EXPECT_EQ(PasswordPage::scan(scan), (PasswordPage::Scan{{full}, true}));
    QJsonArray many;
    // i runs up to fieldLimit inclusive, so the array holds fieldLimit + 1 fields, one more than
    // scan accepts.
    for (int i = 0; i <= PasswordPage::fieldLimit; ++i)
        many.append(full.encode());
    EXPECT_FALSE(PasswordPage::scan(QJsonObject{{QStringLiteral("fields"), many}, {QStringLiteral("start"), false}}));
    // A number in place of a field object makes the whole scan unreadable.
    EXPECT_FALSE(PasswordPage::scan(QJsonObject{{QStringLiteral("fields"), QJsonArray{full.encode(), 3}},
                                                {QStringLiteral("start"), false}}));

    // "new" reads as Role::new_, an empty rules text compares equal to QString(), and both lengths
    // pass through unchanged, -1 included.
    EXPECT_EQ(PasswordPage::ask(QJsonDocument::fromJson(R"({"ask": "new", "rules": "", "minLength": -1, "maxLength": 64})")
                                    .object()),
              (PasswordPage::Ask{Role::new_, QString(), -1, 64}));
    // An ask kind outside the known role names is refused.
    EXPECT_FALSE(PasswordPage::ask(QJsonDocument::fromJson(R"({"ask": "admin", "rules": "", "minLength": -1, "maxLength": 1})")
                                       .object()));
    // So is an ask without a rules key, even though its other values read.
    EXPECT_FALSE(PasswordPage::ask(QJsonDocument::fromJson(R"({"ask": "user", "minLength": -1, "maxLength": 1})").object()));

    // Each role is written under the field index as a decimal text key, with the role's name as
    // the value, beside the auto flag.
    EXPECT_EQ(PasswordPage::scanAnswer({{0, Role::user}, {12, Role::new_}}, true),
              QJsonDocument::fromJson(R"({"roles": {"0": "user", "12": "new"}, "auto": true})").object());
}

namespace {

// A page with a sign-up form and a sign-in form. The scan finds six inputs in document order, the
// hidden one included, in forms numbered 0 and 1. The script logs each input and change event with
// its target's id in window.changes, so tests can see which fields were filled and in what order.
const char *const forms = R"html(<!DOCTYPE html>
<form id="signup">
  <input id="email" type="email" autocomplete="email">
  <input id="nick" name="nick" type="text">
  <input id="pw" type="password" autocomplete="new-password" passwordrules="required: digit; minlength: 12"
         minlength="12" maxlength="40">
  <input type="hidden" name="csrf" value="x">
</form>
<form id="signin">
  <input id="user" type="text" autocomplete="username">
  <input id="cur" type="password" autocomplete="current-password">
</form>
<script>
  window.changes = [];
  document.addEventListener('input', function (e) { changes.push('input ' + e.target.id); });
  document.addEventListener('change', function (e) { changes.push('change ' + e.target.id); });
</script>)html";

// Builds the ask body the page script is expected to send, for comparison with recorded messages.
QJsonObject askMessage(const char *kind, const char *rules, int minLength, int maxLength)
{
    return {{QStringLiteral("ask"), QString::fromUtf8(kind)},
            {QStringLiteral("rules"), QString::fromUtf8(rules)},
            {QStringLiteral("minLength"), minLength},
            {QStringLiteral("maxLength"), maxLength}};
}

} // namespace

// Scans are answered with auto set to false, so the script asks only when the test calls its ask
// function. Every ask gets the same user name and password.
TEST(PasswordPageScript, ClassifiesAndFillsForms)
{
    // Injected at document end, after the forms exist, with the password handler registered for
    // the script's messages.
    WebPage page({PasswordPage::handler()}, PasswordPage::script(), WebPage::Injection::documentEnd);
    QList<PasswordPage::Scan> scans;
    QList<PasswordPage::Ask> asks;
    page.host.answer = [&](const ScriptHost::Message &message) -> std::optional<QJsonValue> {
        // A body is tried as a scan first and then as an ask. Each reader returns nothing for a
        // body it cannot read, so a message lands in one list at most.
        if (const std::optional<PasswordPage::Scan> scan = PasswordPage::scan(message.body)) {
            scans.append(*scan);
            return PasswordPage::scanAnswer(PasswordPage::detect(scan->fields), false);
        }
        if (const std::optional<PasswordPage::Ask> ask = PasswordPage::ask(message.body)) {
            asks.append(*ask);
            return QJsonObject{{QStringLiteral("user"), QStringLiteral("ann@example.com")},
                               {QStringLiteral("password"), QStringLiteral("Pw-123456789")}};
        }
        // Any other body fails the test and gets no answer.
        ADD_FAILURE() << "unreadable message " << QJsonDocument(message.body.toObject()).toJson().constData();
        return std::nullopt;
    };
    ASSERT_TRUE(page.load(QString::fromUtf8(forms)));
    // The first scan arrives after load without any user action.
    ASSERT_TRUE(WebPage::waitFor([&] { return !scans.isEmpty(); }));

    // The order is email, nick, pw, the hidden csrf input, user, cur.
    ASSERT_EQ(scans.at(0).fields.size(), 6);
    EXPECT_TRUE(scans.at(0).start);
    // Only id is set beyond the helper's parts. The email input has no name, length or rules
    // attributes, so the script's values for them must equal Field's defaults.
    Field email = field("email", "email", 0);
    email.id = QStringLiteral("email");
    EXPECT_EQ(scans.at(0).fields.at(0), email);
    EXPECT_EQ(scans.at(0).fields.at(2).minLength, 12);
    EXPECT_EQ(scans.at(0).fields.at(2).maxLength, 40);
    EXPECT_EQ(scans.at(0).fields.at(2).rules, QStringLiteral("required: digit; minlength: 12"));
    EXPECT_FALSE(scans.at(0).fields.at(3).visible);
    // cur belongs to the second form.
    EXPECT_EQ(scans.at(0).fields.at(5).form, 1);
    // The email token makes index 0 the sign-up's user over the nearer nick; nick and the hidden
    // input get no role.
    EXPECT_EQ(PasswordPage::detect(scans.at(0).fields),
              (Roles{{0, Role::user}, {2, Role::new_}, {4, Role::user}, {5, Role::current}}));

    // A focus scans again; the sign-up form asks for a new password, which
    // goes into the new field only.
    QVariantMap result = page.settle(QStringLiteral(
        "document.getElementById('pw').dispatchEvent(new FocusEvent('focus'));"
        "document.getElementById('pw').focus();"
        "return window.tarvockPasswordsAsk();"));
    // The ask function's result comes back as the text true.
    EXPECT_EQ(result.value(QStringLiteral("value")).toString(), QStringLiteral("true"));
    // Focusing pw triggers a second scan, marked as not the start, followed by exactly one ask.
    ASSERT_TRUE(WebPage::waitFor([&] { return scans.size() >= 2 && asks.size() == 1; }));
    EXPECT_FALSE(scans.at(1).start);
    // The ask takes its role from the focused field, and its rules and lengths from that field's
    // passwordrules, minlength and maxlength attributes.
    EXPECT_EQ(asks.at(0), (PasswordPage::Ask{Role::new_, QStringLiteral("required: digit; minlength: 12"), 12, 40}));
    // Filling happens only after the host answers, so the value is polled.
    ASSERT_TRUE(WebPage::waitFor([&] {
        return page.run(QStringLiteral("document.getElementById('pw').value")).toString() == u"Pw-123456789";
    }));
    // The user name in the answer is not written into the sign-up's email field.
    EXPECT_EQ(page.run(QStringLiteral("document.getElementById('email').value")).toString(), QString());

    // An untrusted autofill request is ignored; asking from the sign-in form
    // fills both of its fields and tells the page.
    result = page.settle(QStringLiteral(
        "window.changes = [];"
        "document.getElementById('cur').dispatchEvent(new Event('webkitautofillrequest', {bubbles: true}));"
        "document.getElementById('cur').focus();"
        "return window.tarvockPasswordsAsk();"));
    EXPECT_EQ(result.value(QStringLiteral("value")).toString(), QStringLiteral("true"));
    ASSERT_TRUE(WebPage::waitFor([&] { return asks.size() == 2; }));
    // cur has no rules or length attributes, so the ask carries an empty rules text and -1 for
    // both lengths.
    EXPECT_EQ(asks.at(1), (PasswordPage::Ask{Role::current, QString(), -1, -1}));
    ASSERT_TRUE(WebPage::waitFor([&] {
        return page.run(QStringLiteral("document.getElementById('cur').value")).toString() == u"Pw-123456789";
    }));
    // Here the answer's user name also goes into the form's user field.
    EXPECT_EQ(page.run(QStringLiteral("document.getElementById('user').value")).toString(),
              QStringLiteral("ann@example.com"));
    // Each filled field gets an input event and then a change event, user before cur. The list was
    // cleared at the start of this step, and the dispatched request added no entry.
    EXPECT_EQ(page.run(QStringLiteral("JSON.stringify(window.changes)")).toString(),
              QStringLiteral(R"(["input user","change user","input cur","change cur"])"));
}

// Answering scans with auto set to true makes the script ask on its own after load. Every ask gets
// an empty JSON value, which must leave every field as it was.
TEST(PasswordPageScript, AutoAsksAndAnEmptyAnswerChangesNothing)
{
    WebPage page({PasswordPage::handler()}, PasswordPage::script(), WebPage::Injection::documentEnd);
    int asked = 0;
    page.host.answer = [&](const ScriptHost::Message &message) -> std::optional<QJsonValue> {
        if (const std::optional<PasswordPage::Scan> scan = PasswordPage::scan(message.body))
            return PasswordPage::scanAnswer(PasswordPage::detect(scan->fields), true);
        // Every message that does not read as a scan is counted as an ask.
        ++asked;
        return QJsonValue();
    };
    ASSERT_TRUE(page.load(QString::fromUtf8(forms)));
    // Exactly one ask is made without any focus.
    ASSERT_TRUE(WebPage::waitFor([&] { return asked == 1; }));
    // The automatic ask targets the sign-up's new password field and carries its rules and
    // lengths.
    EXPECT_EQ(page.host.messages.last().body.toObject(), askMessage("new", "required: digit; minlength: 12", 12, 40));
    // Both values joined are empty, so neither pw nor email was written.
    EXPECT_EQ(page.run(QStringLiteral("document.getElementById('pw').value + document.getElementById('email').value")),
              QVariant(QString()));
}
