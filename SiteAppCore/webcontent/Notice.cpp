/*
 * Builds the page script that gives a made app's pages their own Notification, and turns the
 * messages that script posts into Notice values. When the script starts, it asks for the current
 * permission. It posts a show message for each new Notification unless permission is denied, and
 * posts an ask from requestPermission; the app's answers set the permission the page reads.
 * fromMessage checks the kinds in a fixed order, and rawValue and permissionFromRaw map
 * permissions to the texts the script uses.
 */
#include "SiteAppCore/webcontent/Notice.h"

#include "SiteAppCore/Characters.h"
#include "SiteAppCore/webcontent/PageScript.h"

#include <QJsonObject>
#include <QJsonValue>

namespace SiteAppCore {

namespace {

constexpr qsizetype titleLimit = 200;
constexpr qsizetype bodyLimit = 1000;
constexpr qsizetype tagLimit = 100;

// An answer that is not a non-empty string leaves the permission as it was, so a failed look or
// ask keeps 'default' or the last answer. requestPermission always resolves with that permission
// and swallows errors thrown by the page's callback.
const char *const scriptBody = R"js(
var permission = 'default';

function take(answer) {
    if (typeof answer === 'string' && answer !== '')
        permission = answer;
}

function text(value) {
    return value === undefined || value === null ? '' : String(value);
}

post({look: true}).then(take, function () {});

function Notification(title, options) {
    if (!new.target)
        throw new TypeError("Please use the 'new' operator.");
    options = options || {};
    this.title = String(title);
    this.body = text(options.body);
    this.tag = text(options.tag);
    this.onclick = null;
    this.onshow = null;
    this.onclose = null;
    this.onerror = null;
    if (permission !== 'denied')
        post({title: this.title, body: this.body, tag: this.tag}).catch(function () {});
}

Notification.prototype.close = function () {};
Notification.prototype.addEventListener = function () {};
Notification.prototype.removeEventListener = function () {};

Object.defineProperty(Notification, 'permission', {
    get: function () { return permission; },
    enumerable: true
});

Notification.requestPermission = function (done) {
    return post({ask: true}).then(take, function () {}).then(function () {
        if (typeof done === 'function') {
            try {
                done(permission);
            } catch (error) {
            }
        }
        return permission;
    });
};

Object.defineProperty(window, 'Notification', {value: Notification, writable: true, configurable: true});
)js";

QString textEntry(const QJsonObject &object, const char *key, qsizetype limit)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing or non-string entry gives an empty text rather than rejecting the message.
    return value.isString() ? leftCharacters(value.toString(), limit) : QString();
}

} // namespace

QString Notice::handler()
{
    return QStringLiteral("tarvockNotice");
}

const QString &Notice::script()
{
    static const QString text = pageScript(handler(), QString::fromUtf8(scriptBody));
    return text;
}

std::optional<Notice> Notice::fromMessage(const QJsonValue &message)
{
    if (!message.isObject())
        return std::nullopt;
    const QJsonObject object = message.toObject();
    // Only a JSON true counts, so {ask: 'yes'} falls through. ask wins over look, and both win
    // over a title: {ask: true, title: 'x'} is an ask.
    if (object.value(QStringLiteral("ask")) == QJsonValue(true))
        return Notice{Kind::ask, {}, {}, {}};
    if (object.value(QStringLiteral("look")) == QJsonValue(true))
        return Notice{Kind::look, {}, {}, {}};
    // A show needs a string title; body and tag may be absent and become empty.
    if (!object.value(QStringLiteral("title")).isString())
        return std::nullopt;
    return Notice{Kind::show, textEntry(object, "title", titleLimit), textEntry(object, "body", bodyLimit),
                  textEntry(object, "tag", tagLimit)};
}

QString Notice::rawValue(Permission permission)
{
    switch (permission) {
    case Permission::granted:
        return QStringLiteral("granted");
    case Permission::denied:
        return QStringLiteral("denied");
    case Permission::default_:
        // default_ leaves the switch, so a value outside the cases also gives 'default'.
        break;
    }
    return QStringLiteral("default");
}

std::optional<Notice::Permission> Notice::permissionFromRaw(const QString &raw)
{
    for (const Permission permission : {Permission::granted, Permission::denied, Permission::default_}) {
        // Comparison is exact: 'Granted' matches nothing and gives no permission.
        if (rawValue(permission) == raw)
            return permission;
    }
    return std::nullopt;
}

} // namespace SiteAppCore
