/*
 * Tests the free address functions with text-to-answer tables. siteURL turns typed text into an
 * http or https URL. displayAddress and shortAddress shorten a stored address for display, and
 * siteOrigin reduces one to scheme, host and port. A row whose answer is null expects no value.
 */
#include "SiteAppCore/record/SiteAddress.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;

namespace {

struct TextCase
{
    const char *text;
    const char *answer; // nullptr: absent
};

} // namespace

TEST(SiteAddress, SiteURLFromTypedText)
{
    // Bare text gets https, and only http and https schemes are accepted. The host is lowercased
    // and put in punycode while the path keeps its case. Inner spaces, a dotless single name, an
    // out-of-range port, an empty host and an IPv6 literal are refused. "localhost:3000" passes
    // despite having no dot.
    const TextCase cases[] = {
        {"", nullptr},
        {"   \n", nullptr},
        {"exa mple.com", nullptr},
        {"example.com", "https://example.com"},
        {"  example.com/a?b=c#d\n", "https://example.com/a?b=c#d"},
        {"localhost:3000", "https://localhost:3000"},
        {"intranet", nullptr},
        {"ftp://example.com", nullptr},
        {"javascript:alert(1)", nullptr},
        {"JavaScript:alert(1)", nullptr},
        {"example.com://x", nullptr},
        {"HTTPS://Example.COM/Path", "https://example.com/Path"},
        {"http://example.com", "http://example.com"},
        {"https://", nullptr},
        {"https:///etc/passwd", nullptr},
        {"example.com:99999", nullptr},
        {"bücher.example/straße", "https://xn--bcher-kva.example/stra%C3%9Fe"},
        {"http://[2001:db8::7]/", nullptr},
        {"http://192.0.2.16/", "http://192.0.2.16/"},
        {"user@example.com", "https://user@example.com"},
    };
    for (const TextCase &c : cases) {
        const std::optional<QUrl> url = siteURL(QString::fromUtf8(c.text));
        if (!c.answer) {
            EXPECT_FALSE(url.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(url.has_value()) << c.text;
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromUtf8(c.answer)) << c.text;
    }
    // The port is also checked as a number, not only in the string form.
    EXPECT_EQ(siteURL(QStringLiteral("localhost:3000"))->port(), 3000);
}

TEST(SiteAddress, DisplayAddress)
{
    const TextCase cases[] = {
        {"https://example.com/", "example.com"},
        {"https://example.com", "example.com"},
        {"https://example.com/a/", "example.com/a"},
        {"https://example.com/a/b?q=1#f", "example.com/a/b"},
        {"http://user:pw@WWW.Example.com:8080/a/", "example.com:8080/a"},
        {"https://www.example.com//", "example.com/"},
        {"https://bücher.example/ü", "xn--bcher-kva.example/%C3%BC"},
        {"http://[2001:db8::7]:8080/c=GB", "[2001:db8::7]:8080/c=GB"},
        {"not a url", "not a url"},
        {"example.com/a", "example.com/a"},
        {"http://[::1", "http://[::1"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(displayAddress(QString::fromUtf8(c.text)), QString::fromUtf8(c.answer)) << c.text;
}

TEST(SiteAddress, ShortAddress)
{
    // shortAddress drops an https prefix in any case and a bare trailing slash after the host. It
    // keeps a slash after a path, as in "example.com/a/", and leaves http addresses whole.
    const TextCase cases[] = {
        {"https://example.com/", "example.com"},
        {"HTTPS://example.com/", "example.com"},
        {"https://example.com/a/", "example.com/a/"},
        {"http://example.com/", "http://example.com/"},
        {"https://example.com", "example.com"},
        {"example.com/", "example.com"},
        {"", ""},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(shortAddress(QString::fromUtf8(c.text)), QString::fromUtf8(c.answer)) << c.text;
}

TEST(SiteAddress, SiteOrigin)
{
    // siteOrigin needs an absolute http or https URL with a host. An explicit port such as 443 is
    // kept, and IPv6 hosts keep their brackets. Scheme-relative, file, mailto and unparsable text
    // give no value.
    const TextCase cases[] = {
        {"https://example.com/a?b#c", "https://example.com"},
        {"http://example.com:8080/", "http://example.com:8080"},
        {"https://example.com:443/", "https://example.com:443"},
        {"http://[2001:db8::7]:8080/c=GB", "http://[2001:db8::7]:8080"},
        {"http://[::1]/", "http://[::1]"},
        {"https://bücher.example/", "https://xn--bcher-kva.example"},
        {"example.com", nullptr},
        {"//example.com/path", nullptr},
        {"file:///tmp/x", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"http://[::1", nullptr},
    };
    for (const TextCase &c : cases) {
        const std::optional<QString> origin = siteOrigin(QString::fromUtf8(c.text));
        if (!c.answer)
            EXPECT_FALSE(origin.has_value()) << c.text;
        else
            EXPECT_EQ(origin, QString::fromUtf8(c.answer)) << c.text;
    }
}
