#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace HarbrixKit {

// One application's accent colours as plain 0xRRGGBB numbers, once for the
// dark and once for the light appearance.
struct AccentPair
{
    struct Stops
    {
        std::uint32_t top = 0;    // upper end of the accent gradient
        std::uint32_t bottom = 0; // lower end of the accent gradient
        std::uint32_t ink = 0;    // the accent as a text or symbol colour

        bool operator==(const Stops &) const = default;
    };

    QString name; // the identifier of the application the pair belongs to
    Stops dark;
    Stops light;

    // The accent table, one row per application of the maker: the kit's
    // default first, this application's last.
    [[nodiscard]] static const QList<AccentPair> &all();

    // The first row of all() named exactly `id`, else pearl().
    [[nodiscard]] static AccentPair named(const QString &id);

    [[nodiscard]] static const AccentPair &kitDefault();
    [[nodiscard]] static const AccentPair &oskel();
    [[nodiscard]] static const AccentPair &fennic();
    [[nodiscard]] static const AccentPair &lumra();
    [[nodiscard]] static const AccentPair &dravet();
    [[nodiscard]] static const AccentPair &siltor();
    [[nodiscard]] static const AccentPair &ombrin();
    [[nodiscard]] static const AccentPair &cavrel();
    [[nodiscard]] static const AccentPair &pellow();
    [[nodiscard]] static const AccentPair &tresk();
    [[nodiscard]] static const AccentPair &nalvo();
    [[nodiscard]] static const AccentPair &gruvan();
    [[nodiscard]] static const AccentPair &quendi();
    [[nodiscard]] static const AccentPair &tarvock();

    // The fallback of named(); not a row of the table.
    [[nodiscard]] static const AccentPair &pearl();

    [[nodiscard]] QString description() const { return name; }
    [[nodiscard]] QString testDescription() const { return name; }

    bool operator==(const AccentPair &) const = default;
};

} // namespace HarbrixKit
