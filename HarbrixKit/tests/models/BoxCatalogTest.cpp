/*
 * Tests the catalog of other apps in three paths: decode turns a JSON list into App rows, builtIn
 * reads the copy stored in a bundle, and load fetches from an HTTP address and falls back to that
 * copy. Helpers build the JSON rows and lists, a loopback server that gives every request one
 * fixed status and body, a wait loop that runs the event loop until a future finishes, and a
 * throwaway bundle folder. The load tests block in wait, so the server's signals and the future
 * both progress only while wait is pumping events.
 */
#include "HarbrixKit/config/KitResources.h"
#include "HarbrixKit/models/BoxCatalog.h"
#include "HarbrixKit/store/JSONDecodeError.h"

#include "Platform/Bundle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonValue>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HarbrixKit;
using BoxCatalog::App;

namespace {

// Passed as the running app's own id; decode drops a row only when its id matches this text
// exactly, so the id that differs only in case is kept.
const QString ownID = QStringLiteral("com.quelmerid.harbrix.tarvock");

// Inserts the arguments into the JSON text without escaping, so they must not contain quotes or
// backslashes; every row gets the same "line" value.
QByteArray row(const char *id, const char *name, const char *url)
{
    return QStringLiteral(R"({"id": "%1", "name": "%2", "line": "One line.", "url": "%3"})")
        .arg(QLatin1String(id), QLatin1String(name), QLatin1String(url))
        .toUtf8();
}

// Produces {"apps": [...]}; an empty input gives {"apps": []}, which the empty-server-list case
// relies on.
QByteArray list(const QList<QByteArray> &rows)
{
    QByteArray joined;
    for (const QByteArray &r : rows)
        joined += (joined.isEmpty() ? "" : ",") + r;
    return R"({"apps": [)" + joined + "]}";
}

// Builds the App value that row() with the same arguments should decode to, so decoded lists can
// be compared with these directly.
App app(const char *id, const char *name, const char *url)
{
    return {QLatin1String(id), QLatin1String(name), QStringLiteral("One line."), QUrl(QLatin1String(url))};
}

// Answers every request on 127.0.0.1 with one fixed status and body.
class OneAnswerServer
{
public:
    // Listens on loopback on a port the system picks; url() reads that port back, so tests never
    // hard-code one.
    OneAnswerServer(int status, QByteArray body)
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, status, body] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, status, body] {
                // Answers only when one read contains the blank line that ends the request
                // headers; the path, method and any request body are ignored.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                // Content-Length tells the client where the body ends; the reason phrase is fixed,
                // so only the number differs between cases.
                socket->write("HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: application/json\r\n"
                              + "Content-Length: " + QByteArray::number(body.size())
                              + "\r\nConnection: close\r\n\r\n" + body);
                // Closing after the write matches the Connection: close header the answer sends.
                socket->disconnectFromHost();
            });
        });
    }

    // The path is there only to look like a real address, because the server answers any path the
    // same way.
    [[nodiscard]] QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/apps.json").arg(m_server.serverPort()));
    }

private:
    // Owned by value, so the server stops listening when the object is destroyed at the end of
    // each loop pass in the load test.
    QTcpServer m_server;
};

QList<App> wait(QFuture<QList<App>> future)
{
    // Gives up after 10'000 ms, pumping events for up to 20 ms per round so sockets and the future
    // can advance.
    const QDeadlineTimer deadline(10'000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(future.isFinished());
    // After a timeout it records a failure and returns an empty list, so a hang fails the test
    // instead of blocking inside result().
    return future.isFinished() ? future.result() : QList<App>();
}

// A bundle folder of its own, holding the given copy of the list (or none).
std::optional<Platform::Bundle> bundleWith(const QTemporaryDir &dir, const std::optional<QByteArray> &copy)
{
    const QString path = dir.filePath(QStringLiteral("Kit.bundle"));
    // The folder is created even when no copy is written, so the Missing case gets a real bundle
    // that has no list file.
    QDir().mkpath(path);
    if (copy) {
        QFile file(path + QStringLiteral("/box-apps.json"));
        if (!file.open(QIODevice::WriteOnly))
            return std::nullopt;
        file.write(*copy);
    }
    return Platform::Bundle::open(path);
}

} // namespace

// The expected list shows the filter: the exact own id, an empty name, a URL with a space, an http
// scheme and an upper-case HTTPS scheme are dropped, while file order and the duplicate b row are
// kept.
TEST(BoxCatalog, DecodeKeepsOnlyRowsToShowInFileOrder)
{
    const QByteArray data = list({
        row("com.quelmerid.b", "Bee", "https://b.example/"),
        row("com.quelmerid.harbrix.tarvock", "Own", "https://own.example/"),
        row("com.quelmerid.harbrix.Tarvock", "Own in other case", "https://case.example/"),
        row("com.quelmerid.empty", "", "https://empty.example/"),
        row("com.quelmerid.space", "Spaced", "https://exa mple.com/"),
        row("com.quelmerid.plain", "Plain", "http://plain.example/"),
        row("com.quelmerid.caps", "Caps", "HTTPS://caps.example/"),
        row("com.quelmerid.a", "Ay", "https://a.example/"),
        row("com.quelmerid.b", "Bee", "https://b.example/"),
    });
    const QList<App> expected = {
        app("com.quelmerid.b", "Bee", "https://b.example/"),
        app("com.quelmerid.harbrix.Tarvock", "Own in other case", "https://case.example/"),
        app("com.quelmerid.a", "Ay", "https://a.example/"),
        app("com.quelmerid.b", "Bee", "https://b.example/"),
    };
    EXPECT_EQ(BoxCatalog::decode(data, ownID), expected);
    // Unknown top-level keys are ignored, and an empty apps array decodes to an empty list without
    // throwing.
    EXPECT_TRUE(BoxCatalog::decode(R"({"apps": [], "other": 1})", ownID).isEmpty());
}

TEST(BoxCatalog, OneBadRowSpoilsTheWholeFile)
{
    const QList<QByteArray> badRows = {
        R"({"id": "a", "name": "A", "url": "https://a.example/"})",
        R"({"id": "a", "name": "A", "line": 5, "url": "https://a.example/"})",
        R"({"id": "a", "name": null, "line": "L", "url": "https://a.example/"})",
        R"("a")",
    };
    for (const QByteArray &bad : badRows) {
        const QByteArray data = list({row("ok", "Ok", "https://ok.example/"), bad});
        EXPECT_THROW((void) BoxCatalog::decode(data, ownID), JSONDecodeError) << bad.constData();
    }
    // The top level must be an object holding an "apps" array; an object under "apps", a different
    // key, a bare array, HTML and empty input all throw.
    const QList<QByteArray> badFiles = {R"({"apps": {}})", R"({"rows": []})", "[]", "<html>Not found</html>", ""};
    for (const QByteArray &data : badFiles)
        EXPECT_THROW((void) BoxCatalog::decode(data, ownID), JSONDecodeError) << data.constData();
}

TEST(BoxCatalog, AppRowsRoundTripAsJson)
{
    // The query string in the URL must survive the trip through toJson and fromJson unchanged.
    const App a = app("com.quelmerid.a", "Ay", "https://a.example/x?y=1");
    EXPECT_EQ(App::fromJson(a.toJson()), a);
}

TEST(BoxCatalog, ShippedCopyListsTheOtherApps)
{
    // Reads the copy shipped in the kit's own resources: each row must be https and none may carry
    // the caller's id.
    const QList<App> apps = BoxCatalog::builtIn(ownID, kitResources());
    EXPECT_FALSE(apps.isEmpty());
    for (const App &a : apps) {
        EXPECT_NE(a.id, ownID);
        EXPECT_EQ(a.url.scheme(), QStringLiteral("https"));
    }
    const QList<App> all = BoxCatalog::builtIn(QStringLiteral("com.example.other"), kitResources());
    // With an unrelated own id exactly one more row comes back, which shows that the copy holds
    // this app's row once and that builtIn drops it.
    EXPECT_EQ(all.size(), apps.size() + 1) << "the copy carries this app's own row too";
}

TEST(BoxCatalog, BuiltInFailures)
{
    QTemporaryDir dir;
    const auto empty = bundleWith(dir, std::nullopt);
    ASSERT_TRUE(empty.has_value());
    // builtIn throws Missing when the file is absent, yet load swallows that and resolves to an
    // empty list.
    EXPECT_THROW((void) BoxCatalog::builtIn(ownID, *empty), BoxCatalog::Missing);
    EXPECT_TRUE(wait(BoxCatalog::load(std::nullopt, ownID, *empty)).isEmpty());

    QTemporaryDir other;
    // The only row lacks "line", so builtIn throws JSONDecodeError and load again resolves to an
    // empty list.
    const auto broken = bundleWith(other, QByteArray(R"({"apps": [{"id": "x", "name": "X", "url": "https://x.example/"}]})"));
    ASSERT_TRUE(broken.has_value());
    EXPECT_THROW((void) BoxCatalog::builtIn(ownID, *broken), JSONDecodeError);
    EXPECT_TRUE(wait(BoxCatalog::load(std::nullopt, ownID, *broken)).isEmpty());
}

TEST(BoxCatalog, LoadPrefersTheServerAndFallsBackToTheCopy)
{
    QTemporaryDir dir;
    const auto bundle = bundleWith(dir, list({row("copy", "Copy", "https://copy.example/")}));
    ASSERT_TRUE(bundle.has_value());
    const QList<App> copy = {app("copy", "Copy", "https://copy.example/")};
    const QList<App> remote = {app("remote", "Remote", "https://remote.example/")};

    struct Case { const char *name; int status; QByteArray body; QList<App> expected; };
    // A 200 answer that decodes wins, even when its list is empty; a 404, a 204 with no body,
    // HTML, or a row that fails decoding all give the bundled copy instead.
    const QList<Case> cases = {
        {"server list", 200, list({row("remote", "Remote", "https://remote.example/")}), remote},
        {"empty server list stays empty", 200, list({}), {}},
        {"not found", 404, list({row("remote", "Remote", "https://remote.example/")}), copy},
        {"another success status", 204, QByteArray(), copy},
        {"not the list", 200, "<html></html>", copy},
        {"a row without its line", 200, R"({"apps": [{"id": "r", "name": "R", "url": "https://r.example/"}]})", copy},
    };
    for (const Case &c : cases) {
        // Each case gets its own server, which is destroyed when the pass ends, so no answer leaks
        // into the next case.
        const OneAnswerServer server(c.status, c.body);
        EXPECT_EQ(wait(BoxCatalog::load(server.url(), ownID, *bundle)), c.expected) << c.name;
    }

    // Without an address load skips the network and returns the copy.
    EXPECT_EQ(wait(BoxCatalog::load(std::nullopt, ownID, *bundle)), copy) << "no address";

    QTcpServer closed;
    // Listens only to obtain a free port and then closes it, so the request goes to a port this
    // test no longer serves.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl unreachable(QStringLiteral("http://127.0.0.1:%1/apps.json").arg(closed.serverPort()));
    closed.close();
    EXPECT_EQ(wait(BoxCatalog::load(unreachable, ownID, *bundle)), copy) << "unreachable server";

    // A file URL whose file holds a valid list still falls back, because only an HTTP answer
    // counts as the server's list.
    QFile local(dir.filePath(QStringLiteral("remote.json")));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(list({row("remote", "Remote", "https://remote.example/")}));
    local.close();
    EXPECT_EQ(wait(BoxCatalog::load(QUrl::fromLocalFile(local.fileName()), ownID, *bundle)), copy)
        << "an answer that is not HTTP falls back even when it holds a list";
}
