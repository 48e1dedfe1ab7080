/*
 * Builds the two page scripts for passkeys. bridge wraps a JavaScript body with pageScript. When
 * the handler exists, navigator.credentials.create and get for public-key requests are posted to
 * the app as {kind, options}, with every buffer as unpadded base64url. The app's answer becomes a
 * PublicKeyCredential, a DOMException, or a call to the page's own method. hide stands alone,
 * needs no handler, and makes public-key requests fail. handler and service give the names the app
 * and the passkey agent use.
 */
#include "SiteAppCore/webcontent/PasskeyPage.h"

#include "SiteAppCore/webcontent/PageScript.h"

namespace SiteAppCore::PasskeyPage {

namespace {

// encode packs bytes 8 bits at a time and emits 6-bit letters with no padding; decode reverses
// this and drops leftover bits. Example: the byte 0xFF gives 63, '_', with 2 bits left, then (3 <<
// 4) & 63 = 48, 'w', so the result is '_w'. Decoding '_w' sizes floor(2 * 3 / 4) = 1 byte and gets
// 0xFF back. A letter outside the alphabet throws, and credentialFrom decodes the extension
// results once up front so such a throw becomes NotAllowedError. Availability checks post {ping:
// true} and count only an answer of true.
const char *const bridgeBody = R"js(
var credentials = navigator.credentials;
if (typeof PublicKeyCredential === 'undefined' || !credentials)
    return;

var pageCreate = credentials.create;
var pageGet = credentials.get;
var alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
var notAllowedText = 'The operation either timed out or was not allowed.';

function bytesOf(value) {
    if (value instanceof ArrayBuffer)
        return new Uint8Array(value);
    if (ArrayBuffer.isView(value))
        return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    throw new TypeError('A buffer was expected.');
}

function encode(value) {
    var bytes = bytesOf(value);
    var out = '';
    var bits = 0;
    var count = 0;
    for (var i = 0; i < bytes.length; i++) {
        bits = (bits << 8) | bytes[i];
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += alphabet[(bits >> count) & 63];
        }
        bits &= (1 << count) - 1;
    }
    if (count > 0)
        out += alphabet[(bits << (6 - count)) & 63];
    return out;
}

function decode(text) {
    if (typeof text !== 'string')
        throw new TypeError('A base64url text was expected.');
    var bytes = new Uint8Array(Math.floor(text.length * 3 / 4));
    var bits = 0;
    var count = 0;
    var at = 0;
    for (var i = 0; i < text.length; i++) {
        var value = alphabet.indexOf(text[i]);
        if (value < 0)
            throw new TypeError('A base64url text was expected.');
        bits = (bits << 6) | value;
        count += 6;
        if (count >= 8) {
            count -= 8;
            if (at < bytes.length)
                bytes[at++] = (bits >> count) & 255;
        }
        bits &= (1 << count) - 1;
    }
    return bytes.buffer;
}

function given(value) {
    return value !== undefined && value !== null;
}

// A name the page leaves out is empty, as the agent takes a missing one.
function textOrEmpty(value) {
    return given(value) ? String(value) : '';
}

function descriptor(entry) {
    var out = {type: given(entry.type) ? String(entry.type) : 'public-key', id: encode(entry.id)};
    if (given(entry.transports))
        out.transports = Array.from(entry.transports, String);
    return out;
}

function saltPair(pair) {
    var out = {first: encode(pair.first)};
    if (given(pair.second))
        out.second = encode(pair.second);
    return out;
}

function extensionsOf(asked) {
    var out = {};
    if (asked.credProps)
        out.credProps = true;
    if (given(asked.largeBlob)) {
        var blob = {};
        if (given(asked.largeBlob.support))
            blob.support = String(asked.largeBlob.support);
        if (asked.largeBlob.read)
            blob.read = true;
        if (given(asked.largeBlob.write))
            blob.write = encode(asked.largeBlob.write);
        out.largeBlob = blob;
    }
    if (given(asked.prf)) {
        var prf = {};
        if (given(asked.prf.eval))
            prf.eval = saltPair(asked.prf.eval);
        if (given(asked.prf.evalByCredential)) {
            prf.evalByCredential = {};
            Object.keys(asked.prf.evalByCredential).forEach(function (key) {
                prf.evalByCredential[key] = saltPair(asked.prf.evalByCredential[key]);
            });
        }
        out.prf = prf;
    }
    return out;
}

function optionsOf(kind, asked) {
    var out = {challenge: encode(asked.challenge)};
    if (given(asked.timeout))
        out.timeout = Number(asked.timeout);
    if (given(asked.userVerification))
        out.userVerification = String(asked.userVerification);
    if (given(asked.extensions))
        out.extensions = extensionsOf(asked.extensions);
    if (kind === 'create') {
        var rp = asked.rp || {};
        out.rp = {name: textOrEmpty(rp.name)};
        if (given(rp.id))
            out.rp.id = String(rp.id);
        var user = asked.user || {};
        out.user = {id: encode(user.id), name: textOrEmpty(user.name), displayName: textOrEmpty(user.displayName)};
        out.pubKeyCredParams = Array.from(asked.pubKeyCredParams || [], function (param) {
            // Without its type the agent refuses the request, as a browser does.
            var entry = {alg: Number(param.alg)};
            if (given(param.type))
                entry.type = String(param.type);
            return entry;
        });
        out.excludeCredentials = Array.from(asked.excludeCredentials || [], descriptor);
        if (given(asked.authenticatorSelection)) {
            var selection = asked.authenticatorSelection;
            out.authenticatorSelection = {
                residentKey: selection.residentKey,
                requireResidentKey: selection.requireResidentKey,
                userVerification: selection.userVerification,
                authenticatorAttachment: selection.authenticatorAttachment
            };
        }
        if (given(asked.attestation))
            out.attestation = String(asked.attestation);
    } else {
        if (given(asked.rpId))
            out.rpId = String(asked.rpId);
        out.allowCredentials = Array.from(asked.allowCredentials || [], descriptor);
    }
    return out;
}

function readOnly(object, values) {
    Object.keys(values).forEach(function (key) {
        Object.defineProperty(object, key, {value: values[key], enumerable: true, writable: false, configurable: false});
    });
    return object;
}

function extensionResults(results) {
    var copy = results && typeof results === 'object' ? JSON.parse(JSON.stringify(results)) : {};
    if (copy.prf && copy.prf.results) {
        if (given(copy.prf.results.first))
            copy.prf.results.first = decode(copy.prf.results.first);
        if (given(copy.prf.results.second))
            copy.prf.results.second = decode(copy.prf.results.second);
    }
    if (copy.largeBlob && given(copy.largeBlob.blob))
        copy.largeBlob.blob = decode(copy.largeBlob.blob);
    return copy;
}

function credentialFrom(kind, ok) {
    if (!ok || typeof ok !== 'object' || !ok.response || typeof ok.response !== 'object')
        throw new TypeError('No credential.');
    var answer = ok.response;
    var response;
    if (kind === 'create') {
        var authenticatorData = decode(answer.authenticatorData);
        var publicKey = given(answer.publicKey) ? decode(answer.publicKey) : null;
        var transports = Array.isArray(answer.transports) ? answer.transports.map(String) : [];
        var algorithm = answer.publicKeyAlgorithm;
        response = readOnly(Object.create(AuthenticatorAttestationResponse.prototype), {
            clientDataJSON: decode(answer.clientDataJSON),
            attestationObject: decode(answer.attestationObject),
            getTransports: function () { return transports.slice(); },
            getAuthenticatorData: function () { return authenticatorData.slice(0); },
            getPublicKey: function () { return publicKey ? publicKey.slice(0) : null; },
            getPublicKeyAlgorithm: function () { return algorithm; }
        });
    } else {
        response = readOnly(Object.create(AuthenticatorAssertionResponse.prototype), {
            clientDataJSON: decode(answer.clientDataJSON),
            authenticatorData: decode(answer.authenticatorData),
            signature: decode(answer.signature),
            userHandle: given(answer.userHandle) ? decode(answer.userHandle) : null
        });
    }
    var results = ok.clientExtensionResults;
    extensionResults(results);
    var received = JSON.stringify(ok);
    return readOnly(Object.create(PublicKeyCredential.prototype), {
        id: String(ok.id),
        rawId: decode(ok.rawId),
        type: 'public-key',
        response: response,
        authenticatorAttachment: given(ok.authenticatorAttachment) ? ok.authenticatorAttachment : null,
        getClientExtensionResults: function () { return extensionResults(results); },
        toJSON: function () { return JSON.parse(received); }
    });
}

function failure(name) {
    return new DOMException(notAllowedText, name);
}

function abortReason(signal) {
    return signal.reason !== undefined ? signal.reason : new DOMException('Aborted.', 'AbortError');
}

function request(kind, args, pageMethod) {
    var options = args[0];
    var signal = options.signal;
    return new Promise(function (resolve, reject) {
        var settled = false;
        function onAbort() {
            post({cancel: true}).catch(function () {});
            settle(reject, abortReason(signal));
        }
        function settle(outcome, value) {
            if (settled)
                return;
            settled = true;
            if (signal)
                signal.removeEventListener('abort', onAbort);
            outcome(value);
        }
        if (signal && signal.aborted) {
            reject(abortReason(signal));
            return;
        }
        if (kind === 'create' && gesture && navigator.userActivation && !navigator.userActivation.isActive) {
            reject(failure('NotAllowedError'));
            return;
        }
        var message;
        try {
            message = {kind: kind, options: optionsOf(kind, options.publicKey)};
        } catch (error) {
            reject(error instanceof TypeError ? error : new TypeError(String(error && error.message || error)));
            return;
        }
        if (signal)
            signal.addEventListener('abort', onAbort);
        post(message).then(function (answer) {
            if (settled)
                return;
            if (answer && answer.fallback) {
                try {
                    Promise.resolve(pageMethod.apply(credentials, args)).then(function (value) {
                        settle(resolve, value);
                    }, function (error) {
                        settle(reject, error);
                    });
                } catch (error) {
                    settle(reject, error);
                }
                return;
            }
            if (answer && given(answer.ok)) {
                var credential;
                try {
                    credential = credentialFrom(kind, answer.ok);
                } catch (error) {
                    settle(reject, failure('NotAllowedError'));
                    return;
                }
                settle(resolve, credential);
                return;
            }
            var name = answer && typeof answer.error === 'string' && answer.error ? answer.error : 'NotAllowedError';
            settle(reject, failure(name));
        }, function () {
            settle(reject, failure('NotAllowedError'));
        });
    });
}

function replace(object, name, value) {
    Object.defineProperty(object, name, {value: value, writable: true, configurable: true});
}

replace(credentials, 'create', function (options) {
    if (options && options.publicKey)
        return request('create', arguments, pageCreate);
    return pageCreate.apply(credentials, arguments);
});

replace(credentials, 'get', function (options) {
    if (options && options.publicKey && options.mediation !== 'conditional')
        return request('get', arguments, pageGet);
    return pageGet.apply(credentials, arguments);
});

function ping() {
    return post({ping: true}).then(function (answer) { return answer === true; }, function () { return false; });
}

replace(PublicKeyCredential, 'isUserVerifyingPlatformAuthenticatorAvailable', function () { return ping(); });
replace(PublicKeyCredential, 'isConditionalMediationAvailable', function () { return Promise.resolve(false); });
if (typeof PublicKeyCredential.getClientCapabilities === 'function') {
    replace(PublicKeyCredential, 'getClientCapabilities', function () {
        return ping().then(function (available) {
            return {
                hybridTransport: available,
                passkeyPlatformAuthenticator: available,
                userVerifyingPlatformAuthenticator: available,
                conditionalCreate: false,
                conditionalGet: false,
                relatedOrigins: false,
                signalAllAcceptedCredentials: false,
                signalCurrentUserDetails: false,
                signalUnknownCredential: false
            };
        });
    });
}
)js";

// Runs without any message handler. Deleting the WebAuthn constructors from window makes pages
// that test for PublicKeyCredential see no support, and a delete that throws is ignored. create
// and get still serve other credential kinds through the page's originals; only calls with
// publicKey reject, with NotSupportedError.
const char *const hideScript = R"js((function () {
'use strict';
['PublicKeyCredential', 'AuthenticatorAttestationResponse', 'AuthenticatorAssertionResponse',
 'AuthenticatorResponse'].forEach(function (name) {
    try {
        delete window[name];
    } catch (error) {
    }
});
var credentials = navigator.credentials;
if (!credentials)
    return;
var pageCreate = credentials.create;
var pageGet = credentials.get;
function off() {
    return Promise.reject(new DOMException('Passkeys are off in this app.', 'NotSupportedError'));
}
Object.defineProperty(credentials, 'create', {writable: true, configurable: true, value: function (options) {
    return options && options.publicKey ? off() : pageCreate.apply(credentials, arguments);
}});
Object.defineProperty(credentials, 'get', {writable: true, configurable: true, value: function (options) {
    return options && options.publicKey ? off() : pageGet.apply(credentials, arguments);
}});
})();
)js";

} // namespace

// Must match the name the bridge script looks up; bridge hands it to pageScript.
QString handler()
{
    return QStringLiteral("tarvockPasskey");
}

// Example: a maker 'x' gives 'x.passkeys'.
QString service(const QString &maker)
{
    return maker + QStringLiteral(".passkeys");
}

// The script settles each request once. A signal already aborted rejects before posting, and a
// later abort posts {cancel: true} and rejects with the signal's reason. An answer with fallback
// passes the original arguments to the page's own method. An ok answer becomes a credential, and
// any malformed part gives NotAllowedError. Otherwise an error name, or a failed post, becomes a
// DOMException of that name or NotAllowedError. Conditional gets and calls without publicKey go
// straight to the page's methods.
QString bridge(bool gesture)
{
    // With gesture, a create is refused with NotAllowedError while navigator.userActivation
    // reports no active activation; a browser without userActivation is not checked.
    const QString flag = gesture ? QStringLiteral("true") : QStringLiteral("false");
    // The flag line sits before the body inside the wrapped function. Example: bridge(true) gives
    // a body starting var gesture = true;
    return pageScript(handler(), QStringLiteral("var gesture = ") + flag + u';' + QString::fromUtf8(bridgeBody));
}

const QString &hide()
{
    // Built on first use and kept for the program's life, so the returned reference stays valid.
    static const QString text = QString::fromUtf8(hideScript);
    return text;
}

} // namespace SiteAppCore::PasskeyPage
