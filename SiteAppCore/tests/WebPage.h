#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;

namespace SiteAppCore {

// The made app's side of the script message handlers: each post arrives here
// and is answered at once by `answer`, or later through reply() or fail().
class ScriptHost : public QObject
{
    Q_OBJECT

public:
    struct Message
    {
        QString handler;
        int id = 0;
        QJsonValue body;
    };

    QList<Message> messages;
    // Absent: no answer now; the test may reply later or never.
    std::function<std::optional<QJsonValue>(const Message &)> answer;

    Q_INVOKABLE void post(const QString &handler, int id, const QString &body);
    void reply(int id, const QJsonValue &value);
    void fail(int id);

signals:
    void answered(int id, bool ok, const QString &json);
};

// A page in a real web engine, off the record, with the given message
// handlers set up as a made app's web view has them, and `script` injected
// at document start or end the way a made app injects its page scripts.
class WebPage
{
public:
    enum class Injection { documentStart, documentEnd };

    WebPage(const QStringList &handlers, const QString &script, Injection at = Injection::documentStart);
    ~WebPage();

    ScriptHost host;

    // Loads the page as if it came from `base`; false when it does not load.
    bool load(const QString &html, const QUrl &base = QUrl(QStringLiteral("https://app.example/")));
    // Runs JavaScript in the page and gives its result.
    QVariant run(const QString &code);
    // Runs an async function body and gives {ok, value} with the value as JSON
    // text, or {ok: false, name, message}, once its promise settles; empty on
    // time-out.
    QVariantMap settle(const QString &asyncBody);
    // Runs the event loop until `done` holds or the time is up.
    static bool waitFor(const std::function<bool()> &done, int milliseconds = 10000);

private:
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEnginePage> m_page;
    std::unique_ptr<QWebChannel> m_channel;
};

} // namespace SiteAppCore
