/*
 * Assembles a page script by wrapping a body in a strict-mode function that first looks up the
 * app's message handler by name.
 */
#include "SiteAppCore/webcontent/PageScript.h"

#include "SiteAppCore/JsonText.h"

namespace SiteAppCore {

namespace {

const char *const opening = R"js((function () {
'use strict';
var handlerName = )js";

const char *const prelude = R"js(;
var handlers = window.webkit && window.webkit.messageHandlers;
var handler = handlers && handlers[handlerName];
if (!handler)
    return;

function post(message) {
    try {
        return Promise.resolve(handler.postMessage(message));
    } catch (error) {
        return Promise.reject(error);
    }
}
)js";

} // namespace

QString pageScript(const QString &handler, const QString &body)
{
    // The handler name goes in as a JSON string literal, so quotes or backslashes in it stay
    // inside the string.
    return QString::fromUtf8(opening) + JsonText::stringLiteral(handler, JsonText::Slashes::plain)
        + QString::fromUtf8(prelude) + body + QStringLiteral("})();\n");
}

} // namespace SiteAppCore
