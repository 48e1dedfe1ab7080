/*
 * Checks how page notifications reach the app. Posted messages are parsed into a Notice of kind
 * ask, look or show, long texts are cut, and raw permission strings are mapped. The injected
 * script is also run in a WebPage whose ScriptHost records each message and answers it through a
 * test callback. The page tests check which messages are posted and in what order, what permission
 * the page sees after an answer, a denial or a failure, and that the page keeps its native
 * Notification when the handler is absent.
 */
#include "SiteAppCore/webcontent/Notice.h"

#include "QtPrinters.h"
#include "WebPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using Kind = Notice::Kind;

namespace {

// Text that does not parse as a JSON object becomes an empty object, which fromMessage rejects.
std::optional<Notice> parsed(const char *json)
{
    return Notice::fromMessage(QJsonDocument::fromJson(json).object());
}

// Collects the posted bodies, and checks that every message went to the Notice handler.
QList<QJsonObject> bodies(const ScriptHost &host)
{
    QList<QJsonObject> out;
    for (const ScriptHost::Message &message : host.messages) {
        EXPECT_EQ(message.handler, Notice::handler());
        out.append(message.body.toObject());
    }
    return out;
}

// The exact bodies the script posts to look up the permission and to request it.
const QJsonObject look{{QStringLiteral("look"), true}};
const QJsonObject ask{{QStringLiteral("ask"), true}};

} // namespace

// A true ask or look wins over any title and yields a bare notice of that kind. A false or
// non-boolean ask falls through to a show, and a non-string body is dropped. An empty title still
// shows. A non-string or missing title, or a look given as text, is rejected.
TEST(Notice, Messages)
{
    const struct
    {
        const char *json;
        std::optional<Notice> notice;
    } cases[] = {
        {R"({"ask": true, "title": "T"})", Notice{Kind::ask}},
        {R"({"look": true, "title": "T"})", Notice{Kind::look}},
        {R"({"ask": false, "title": "T", "body": "B", "tag": "g"})",
         Notice{Kind::show, QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("g")}},
        {R"({"ask": 1, "title": "T", "body": 3})", Notice{Kind::show, QStringLiteral("T")}},
        {R"({"title": ""})", Notice{Kind::show}},
        {R"({"title": 5})", std::nullopt},
        {R"({"body": "B"})", std::nullopt},
        {R"({"look": "true"})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(c.json), c.notice) << c.json;

    // Only a JSON object can be a notice; a bare string or an array is refused.
    EXPECT_FALSE(Notice::fromMessage(QJsonValue(QStringLiteral("look"))));
    EXPECT_FALSE(Notice::fromMessage(QJsonArray{look}));
}

// Each family is a single character built from several code points joined by zero-width joiners.
// The body has 1005 of them and is cut to 1000 whole families, ending on a complete one. The title
// is cut from 300 to 200 and the tag from 150 to 100.
TEST(Notice, LongTextsAreCutBetweenCharacters)
{
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    QString body;
    for (int i = 0; i < 1005; ++i)
        body += family;
    const QJsonObject message{{QStringLiteral("title"), QString(300, u'a')},
                              {QStringLiteral("body"), body},
                              {QStringLiteral("tag"), QString(150, u't')}};
    const std::optional<Notice> notice = Notice::fromMessage(message);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, QString(200, u'a'));
    EXPECT_EQ(notice->body.size(), 1000 * family.size());
    EXPECT_TRUE(notice->body.endsWith(family));
    EXPECT_EQ(notice->tag, QString(100, u't'));
}

TEST(Notice, Permissions)
{
    // Only the exact lowercase words map. Other casings and empty text give no permission.
    EXPECT_EQ(Notice::permissionFromRaw(QStringLiteral("granted")), Notice::Permission::granted);
    EXPECT_EQ(Notice::permissionFromRaw(QStringLiteral("denied")), Notice::Permission::denied);
    EXPECT_EQ(Notice::permissionFromRaw(QStringLiteral("default")), Notice::Permission::default_);
    EXPECT_FALSE(Notice::permissionFromRaw(QStringLiteral("Granted")));
    EXPECT_FALSE(Notice::permissionFromRaw(QString()));
}

TEST(NoticePage, ShowsAndAsks)
{
    // The ask answer grants permission. The empty look answer leaves the page at "default".
    WebPage page({Notice::handler()}, Notice::script());
    page.host.answer = [](const ScriptHost::Message &message) -> std::optional<QJsonValue> {
        if (message.body.toObject().contains(QStringLiteral("ask")))
            return QJsonValue(QStringLiteral("granted"));
        return QJsonValue(QString()); // an empty look answer keeps "default"
    };
    ASSERT_TRUE(page.load(QStringLiteral("<title>Mail</title>")));
    // On load the script posts one message, the permission look.
    ASSERT_TRUE(WebPage::waitFor([&] { return page.host.messages.size() == 1; }));

    // Constructing the notification posts a show. The permission is still "default" before the
    // request. requestPermission posts an ask, resolves to "granted", passes the same value to the
    // callback, and updates Notification.permission. A missing tag reads as an empty string.
    QVariantMap result = page.settle(QStringLiteral(
        "var n = new Notification('New mail', {body: 'From Ann'});"
        "var before = Notification.permission;"
        "var called = null;"
        "var after = await Notification.requestPermission(function (p) { called = p; });"
        "return [before, after, called, Notification.permission, n.title, n.body, n.tag, n.onclick];"));
    ASSERT_TRUE(result.value(QStringLiteral("ok")).toBool()) << qPrintable(result.value(QStringLiteral("message")).toString());
    EXPECT_EQ(result.value(QStringLiteral("value")).toString(),
              QStringLiteral(R"(["default","granted","granted","granted","New mail","From Ann","",null])"));

    // By now the look, the show and the ask have been posted, in that order.
    ASSERT_TRUE(WebPage::waitFor([&] { return page.host.messages.size() == 3; }));
    const QList<QJsonObject> posted = bodies(page.host);
    EXPECT_EQ(posted.at(0), look);
    EXPECT_EQ(posted.at(1), (QJsonObject{{QStringLiteral("title"), QStringLiteral("New mail")},
                                         {QStringLiteral("body"), QStringLiteral("From Ann")},
                                         {QStringLiteral("tag"), QString()}}));
    EXPECT_EQ(posted.at(2), ask);
    // What the script posted parses back into the show notice the app would display.
    EXPECT_EQ(Notice::fromMessage(page.host.messages.at(1).body),
              (Notice{Kind::show, QStringLiteral("New mail"), QStringLiteral("From Ann"), QString()}));

    // Calling Notification without new throws the same kind of TypeError a native one would.
    result = page.settle(QStringLiteral("return Notification('x');"));
    EXPECT_FALSE(result.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(result.value(QStringLiteral("name")).toString(), QStringLiteral("TypeError"));
    EXPECT_EQ(result.value(QStringLiteral("message")).toString(), QStringLiteral("Please use the 'new' operator."));
}

TEST(NoticePage, DeniedPostsNothingAndFailuresKeepThePermission)
{
    WebPage page({Notice::handler()}, Notice::script());
    page.host.answer = [&](const ScriptHost::Message &message) -> std::optional<QJsonValue> {
        if (message.body.toObject().contains(QStringLiteral("ask"))) {
            // Queued so the failure arrives after answer has returned and the message has been
            // recorded.
            QMetaObject::invokeMethod(&page.host, [&page, id = message.id] { page.host.fail(id); }, Qt::QueuedConnection);
            return std::nullopt;
        }
        return QJsonValue(QStringLiteral("denied"));
    };
    ASSERT_TRUE(page.load(QStringLiteral("<title>Mail</title>")));
    // The look is answered "denied". The test waits until the page reflects that, and prints the
    // message count if it never does.
    ASSERT_TRUE(WebPage::waitFor([&] { return page.run(QStringLiteral("Notification.permission")).toString() == u"denied"; }))
        << page.host.messages.size();

    const QVariantMap result = page.settle(QStringLiteral(
        "new Notification('Hidden');"
        "return [await Notification.requestPermission(), Notification.permission];"));
    ASSERT_TRUE(result.value(QStringLiteral("ok")).toBool()) << qPrintable(result.value(QStringLiteral("message")).toString());
    EXPECT_EQ(result.value(QStringLiteral("value")).toString(), QStringLiteral(R"(["denied","denied"])"));
    const QList<QJsonObject> posted = bodies(page.host);
    // Under "denied", constructing a notification posts nothing. The failed request resolves to
    // the permission the page already had.
    EXPECT_EQ(posted, (QList<QJsonObject>{look, ask}));
}

TEST(NoticePage, WithoutTheHandlerThePageKeepsItsOwn)
{
    // Without the Notice handler registered, the script leaves the native Notification in place
    // and posts nothing.
    WebPage page({QStringLiteral("somethingElse")}, Notice::script());
    ASSERT_TRUE(page.load(QStringLiteral("<title>Mail</title>")));
    EXPECT_EQ(page.run(QStringLiteral("String(Notification).includes('[native code]')")), QVariant(true));
    EXPECT_TRUE(page.host.messages.isEmpty());
}
