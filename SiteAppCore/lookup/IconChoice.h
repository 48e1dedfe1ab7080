#pragma once

#include "SiteAppCore/lookup/SitePicture.h"

#include <QByteArray>
#include <QString>

#include <variant>

class QUrl;

namespace SiteAppCore {

// The icon a made app gets: a picture of the site, a drawn letter, or image
// data the user picked.
class IconChoice
{
public:
    struct Letter
    {
        QString letter; // one character (a grapheme cluster)
        QString seed;   // the site's lower-cased host; the letter's colour follows from it

        friend bool operator==(const Letter &, const Letter &) = default;
    };

    struct Own
    {
        QByteArray data;

        friend bool operator==(const Own &, const Own &) = default;
    };

    IconChoice(SitePicture picture)
        : m_case(std::move(picture))
    {}
    IconChoice(Letter letter)
        : m_case(std::move(letter))
    {}
    IconChoice(Own own)
        : m_case(std::move(own))
    {}

    // The letter icon of a site: the name's first letter or digit, upper-cased
    // ("S" when it has none), coloured by the address's host.
    [[nodiscard]] static IconChoice letterIcon(const QUrl &address, const QString &name);

    // The case held, or nullptr.
    [[nodiscard]] const SitePicture *picture() const { return std::get_if<SitePicture>(&m_case); }
    [[nodiscard]] const Letter *letter() const { return std::get_if<Letter>(&m_case); }
    [[nodiscard]] const Own *own() const { return std::get_if<Own>(&m_case); }

    friend bool operator==(const IconChoice &, const IconChoice &) = default;

private:
    std::variant<SitePicture, Letter, Own> m_case;
};

[[nodiscard]] size_t qHash(const IconChoice &choice, size_t seed = 0);

} // namespace SiteAppCore
