/*
 * Serves a page on a loopback server whose title and body are the given name, linking a 32-pixel
 * icon and a 256-pixel touch icon that it also serves as PNGs. `asked` reports whether a request
 * target reached the server, which tests poll to see the site was looked up.
 */
#pragma once

#include "LoopbackServer.h"
#include "TestImages.h"

namespace Tarvock::Testing {

// A site with a name and icons, on this machine.
struct FernSite
{
    explicit FernSite(const QByteArray &name = "Fernpedia")
    {
        server.page("/", "<!DOCTYPE html><html><head><title>" + name + "</title>"
                         "<link rel=\"icon\" href=\"/icon-32.png\" sizes=\"32x32\">"
                         "<link rel=\"apple-touch-icon\" href=\"/icon-256.png\" sizes=\"256x256\">"
                         "</head><body>" + name + "</body></html>");
        // Each image's pixel size matches the `sizes` attribute its link declares.
        server.file("/icon-32.png", SiteAppCore::TestImages::png(32), "image/png");
        server.file("/icon-256.png", SiteAppCore::TestImages::png(256), "image/png");
    }

    [[nodiscard]] bool asked(const QByteArray &target) const { return server.targets().contains(target); }

    SiteAppCore::LoopbackServer server;
};

} // namespace Tarvock::Testing
