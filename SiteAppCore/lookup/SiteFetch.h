#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>
#include <variant>

namespace SiteAppCore {

// Reads one web address over HTTP. Site look-up fetches pages, manifests and
// icons through it. One fetcher serves many fetches at once.
class SiteFetch
{
public:
    // The HTTP response of the last request made, after any redirects the
    // fetcher follows. The status code is not judged: an error page is an answer.
    struct Response
    {
        QUrl url; // the final address
        int statusCode = 0;
        QList<std::pair<QByteArray, QByteArray>> headerFields;

        // The first field of that name, compared without regard to case.
        [[nodiscard]] std::optional<QByteArray> headerField(QByteArrayView name) const;

        friend bool operator==(const Response &, const Response &) = default;
    };

    struct Answer
    {
        QByteArray body; // whole, as received
        Response response;

        friend bool operator==(const Answer &, const Answer &) = default;
    };

    struct Error
    {
        enum class Kind {
            badServerResponse, // the answer was not HTTP, or the address is not http or https
            timedOut,
            cancelled,
            network, // no connection, refused redirect, broken transfer, ...
        };

        Kind kind = Kind::network;
        QString message;

        friend bool operator==(const Error &, const Error &) = default;
    };

    using Result = std::variant<Answer, Error>;

    virtual ~SiteFetch() = default;

    // Finishes with exactly one result. Cancelling the future stops the
    // transfer. The future may finish on the fetcher's own thread: continue
    // with QFutureWatcher or QFuture::then(context, ...).
    [[nodiscard]] virtual QFuture<Result> fetch(const QUrl &url) = 0;
};

} // namespace SiteAppCore
