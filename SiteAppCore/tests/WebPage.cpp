/*
 * Drives a real web-engine page for script tests, copying the message handlers of a native web
 * view over a web channel. The page gets two scripts: one at document creation that loads the
 * channel library and installs window.webkit.messageHandlers, whose postMessage calls reach
 * ScriptHost::post, and the test's own script at the start or end of the document. Answers go back
 * through the host's answered signal to the promise that postMessage returned. Loading and running
 * code are made to wait for their results by turning the event loop in waitFor until a callback
 * has stored its result.
 */
#include "WebPage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace SiteAppCore {

namespace {

// Stands in for window.webkit.messageHandlers: each handler's postMessage
// returns a promise of the host's answer, as a web view's reply handler does.
const char *const handlersShim = R"js(
(function (names) {
    var pending = {};
    var waiting = [];
    var host = null;
    var next = 1;
    new QWebChannel(qt.webChannelTransport, function (channel) {
        host = channel.objects.host;
        host.answered.connect(function (id, ok, value) {
            var promise = pending[id];
            if (!promise)
                return;
            delete pending[id];
            var answer = JSON.parse(value)[0];
            if (ok)
                promise.resolve(answer === null ? undefined : answer);
            else
                promise.reject(new Error(answer));
        });
        waiting.forEach(function (message) { host.post(message[0], message[1], message[2]); });
        waiting = [];
    });
    var handlers = {};
    names.forEach(function (name) {
        handlers[name] = {
            postMessage: function (body) {
                var copy = JSON.stringify([body]);
                return new Promise(function (resolve, reject) {
                    var id = next++;
                    pending[id] = {resolve: resolve, reject: reject};
                    if (host)
                        host.post(name, id, copy);
                    else
                        waiting.push([name, id, copy]);
                });
            }
        };
    });
    window.webkit = {messageHandlers: handlers};
})
)js";

QString webChannelScript()
{
    // Loads the channel's client library from Qt's resources; without it the shim cannot reach the
    // host, so its absence ends the test run.
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("qwebchannel.js is not among the resources");
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Values cross the channel as JSON text of a one-element list.
void ScriptHost::post(const QString &handler, int id, const QString &body)
{
    // Taking element 0 recovers the posted value, and the message is logged before any answer, so
    // tests see every post.
    messages.append({handler, id, QJsonDocument::fromJson(body.toUtf8()).array().at(0)});
    if (!answer)
        return;
    // A web view answers after the post returns; so does this host.
    if (const std::optional<QJsonValue> value = answer(messages.last()))
        QMetaObject::invokeMethod(this, [this, id, value = *value] { reply(id, value); }, Qt::QueuedConnection);
}

void ScriptHost::reply(int id, const QJsonValue &value)
{
    // The value is wrapped in a one-element list so the shim's JSON.parse(value)[0] gets it back;
    // a null value resolves the promise with undefined.
    emit answered(id, true, QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)));
}

void ScriptHost::fail(int id)
{
    // A failure carries a fixed message, which the page gets as an Error that rejects the promise.
    emit answered(id, false, QStringLiteral(R"(["The handler failed."])"));
}

// Members are built in declaration order, so the profile exists before the page that uses it; a
// profile built without a storage name is off the record.
WebPage::WebPage(const QStringList &handlers, const QString &script, Injection at)
    : m_profile(std::make_unique<QWebEngineProfile>())
    , m_page(std::make_unique<QWebEnginePage>(m_profile.get()))
    , m_channel(std::make_unique<QWebChannel>())
{
    m_channel->registerObject(QStringLiteral("host"), &host);
    m_page->setWebChannel(m_channel.get());

    // The handler names become a JSON array literal passed as the argument of the shim's function.
    // Example: {"a", "b"} gives ["a","b"], so the page gets window.webkit.messageHandlers.a and
    // .b.
    const QString names = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(handlers)).toJson(QJsonDocument::Compact));
    QWebEngineScript shim;
    shim.setName(QStringLiteral("message handlers"));
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // Main world, so the page's own scripts see window.webkit.
    shim.setWorldId(QWebEngineScript::MainWorld);
    shim.setSourceCode(webChannelScript() + QString::fromUtf8(handlersShim) + u'(' + names + QStringLiteral(");\n"));
    m_page->scripts().insert(shim);

    QWebEngineScript injected;
    injected.setName(QStringLiteral("made app"));
    injected.setInjectionPoint(at == Injection::documentStart ? QWebEngineScript::DocumentCreation
                                                              : QWebEngineScript::DocumentReady);
    injected.setWorldId(QWebEngineScript::MainWorld);
    injected.setSourceCode(script);
    m_page->scripts().insert(injected);
}

WebPage::~WebPage()
{
    // Destroys the page before the channel and the profile; the default reverse member order would
    // destroy the channel first, while the page still refers to it.
    m_page.reset();
}

bool WebPage::load(const QString &html, const QUrl &base)
{
    std::optional<bool> loaded;
    QObject::connect(m_page.get(), &QWebEnginePage::loadFinished, m_page.get(), [&](bool ok) { loaded = ok; });
    m_page->setHtml(html, base);
    // A page that has not finished within 30 seconds counts as not loaded.
    waitFor([&] { return loaded.has_value(); }, 30000);
    return loaded.value_or(false);
}

QVariant WebPage::run(const QString &code)
{
    std::optional<QVariant> result;
    // runJavaScript calls back through the event loop, which waitFor turns; an invalid QVariant
    // comes back if the wait times out.
    m_page->runJavaScript(code, [&](const QVariant &value) { result = value; });
    waitFor([&] { return result.has_value(); });
    return result.value_or(QVariant());
}

QVariantMap WebPage::settle(const QString &asyncBody)
{
    // The body runs inside an async function whose outcome is stored on window.__settled; a value
    // is stored as JSON text so it comes back intact, with undefined turned into null, and a
    // rejection keeps the error's name and message.
    run(QStringLiteral("window.__settled = undefined;"
                       "(async function () {\n%1\n})().then("
                       "function (value) { window.__settled = {ok: true, value: JSON.stringify(value === undefined ? null : value)}; },"
                       "function (error) { window.__settled = {ok: false, name: String(error && error.name),"
                       " message: String(error && error.message)}; });")
            .arg(asyncBody));
    QVariantMap settled;
    // Polls the page until __settled is set, since while it is pending the expression gives null,
    // which becomes an empty map; if time runs out, that empty map is returned.
    waitFor([&] {
        const QVariant value = run(QStringLiteral("window.__settled === undefined ? null : window.__settled"));
        settled = value.toMap();
        return !settled.isEmpty();
    });
    return settled;
}

bool WebPage::waitFor(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // Each round checks the condition before the clock, then handles events for up to 20 ms and
    // sleeps 2 ms, so a condition that already holds returns true at once, even with a zero limit.
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace SiteAppCore
