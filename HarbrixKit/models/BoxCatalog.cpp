/*
 * Loads the list of apps to offer, either from a JSON file in the bundle or from a remote URL.
 * decode() reads the whole list and then keeps only rows that are not the caller's own app, that
 * have a name, and that carry a valid https address. load() returns a future. A network error, a
 * status other than 200, or a JSONDecodeError in the reply falls back to the bundled list. A
 * failing bundled list gives an empty one.
 */
#include "HarbrixKit/models/BoxCatalog.h"

#include "HarbrixKit/store/JSONDecodeError.h"
#include "HarbrixKit/store/JSONValue.h"

#include "Platform/Bundle.h"
#include "Platform/SystemError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>

#include <memory>

namespace HarbrixKit::BoxCatalog {

namespace {

// The platform's own default request time-out.
const int requestTimeoutMs = 60'000;

// Only a lower-case "https" scheme counts; the URL parser itself would
// lower-case "HTTPS".
bool isSecure(const QString &text, const QUrl &url)
{
    return url.scheme() == QLatin1String("https") && text.startsWith(QLatin1String("https:"));
}

QList<App> builtInOrNone(const QString &ownID, const Platform::Bundle &bundle)
{
    // Any std::exception from builtIn, such as a missing resource or an unreadable file, becomes
    // an empty list.
    try {
        return builtIn(ownID, bundle);
    } catch (const std::exception &) {
        return {};
    }
}

std::optional<QList<App>> answered(QNetworkReply *reply, const QString &ownID)
{
    if (reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Any status other than exactly 200, including other 2xx codes, is treated as no answer.
    if (!status.isValid() || status.toInt() != 200)
        return std::nullopt;
    try {
        return decode(reply->readAll(), ownID);
    } catch (const JSONDecodeError &) {
        return std::nullopt;
    }
}

} // namespace

QJsonValue App::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("line"), line},
                       {QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}};
}

App App::fromJson(const QJsonValue &json)
{
    const QJsonObject row = JSONValue::object(json, QStringLiteral("an app row"));
    // The URL is parsed in strict mode. A malformed address still yields a QUrl, which decode()
    // later drops through isValid().
    return {JSONValue::string(row, QStringLiteral("id")), JSONValue::string(row, QStringLiteral("name")),
            JSONValue::string(row, QStringLiteral("line")),
            QUrl(JSONValue::string(row, QStringLiteral("url")), QUrl::StrictMode)};
}

QList<App> decode(const QByteArray &data, const QString &ownID)
{
    const QJsonObject file = JSONValue::object(JSONValue::parse(data), QStringLiteral("the app list"));
    const QJsonValue apps = file.value(QStringLiteral("apps"));
    if (!apps.isArray())
        throw JSONDecodeError(QStringLiteral("\"apps\" is missing or not an array"));

    // Every row must read before any is kept: one bad row spoils the file.
    QList<std::pair<App, QString>> rows;
    for (const QJsonValue &json : apps.toArray()) {
        const App app = App::fromJson(json);
        // The address text is kept as written, because isSecure checks the raw scheme the parsed
        // URL would lower-case.
        rows.append({app, json.toObject().value(QStringLiteral("url")).toString()});
    }
    QList<App> kept;
    for (const auto &[app, address] : std::as_const(rows)) {
        if (app.id != ownID && !app.name.isEmpty() && app.url.isValid() && isSecure(address, app.url))
            kept.append(app);
    }
    return kept;
}

QList<App> builtIn(const QString &ownID, const Platform::Bundle &bundle)
{
    const QString path = bundle.resource(QStringLiteral("box-apps"), QStringLiteral("json"));
    // An empty path means the bundle has no such resource. This is reported as Missing, separately
    // from a file that cannot be read.
    if (path.isEmpty())
        throw Missing();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Platform::SystemError(0, QStringLiteral("couldn't read the file: ") + file.errorString(), path);
    const QByteArray data = file.readAll();
    // A read can fail after a successful open, so the device error is checked again.
    if (file.error() != QFileDevice::NoError)
        throw Platform::SystemError(0, QStringLiteral("couldn't read the file: ") + file.errorString(), path);
    return decode(data, ownID);
}

QFuture<QList<App>> load(const std::optional<QUrl> &remote, const QString &ownID, const Platform::Bundle &bundle)
{
    // Without a remote URL, the result is ready at once and no network request is made.
    if (!remote)
        return QtFuture::makeReadyFuture(builtInOrNone(ownID, bundle));

    // Shared so that the copies of the finished handler and this function hold the same promise.
    // start() marks the future running before it is returned.
    auto promise = std::make_shared<QPromise<QList<App>>>();
    QFuture<QList<App>> future = promise->future();
    promise->start();

    auto *network = new QNetworkAccessManager;
    QNetworkRequest request(*remote);
    request.setTransferTimeout(requestTimeoutMs);
    QNetworkReply *reply = network->get(request);
    // network is the connection context, so the handler stops being called once the manager is
    // deleted.
    QObject::connect(reply, &QNetworkReply::finished, network, [=] {
        std::optional<QList<App>> apps = answered(reply, ownID);
        // Each finished reply adds exactly one result: the remote list, or else the bundled
        // fallback.
        promise->addResult(apps ? *apps : builtInOrNone(ownID, bundle));
        promise->finish();
        // A new manager is made for each remote load and released here, after the result has been
        // delivered.
        network->deleteLater();
    });
    return future;
}

} // namespace HarbrixKit::BoxCatalog
