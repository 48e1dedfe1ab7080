/*
 * Keeps a fixed table of named accent colour sets, built once. Accessors pick rows by position,
 * and a lookup by name falls back to a separate pearl() set.
 */
#include "HarbrixKit/models/AccentPair.h"

#include "HarbrixKit/SelfDescribing.h"

namespace HarbrixKit {

// Compilation fails if AccentPair stops meeting the SelfDescribing requirements.
static_assert(SelfDescribing<AccentPair>);

const QList<AccentPair> &AccentPair::all()
{
    // Built on the first call and shared afterward. Each row is a name, then the dark stops and
    // the light stops, each as top, bottom, ink. The accessors below index this order, so moving a
    // row changes what they return.
    static const QList<AccentPair> rows{
        {QStringLiteral("vardle"), {0x5BF0B4, 0x12B07A, 0x5BF0B4}, {0x0B7A53, 0x086A47, 0x086A47}},
        {QStringLiteral("oskel"), {0x8FC8FF, 0x3F86E0, 0x9DCBFF}, {0x1D63B8, 0x154F96, 0x154F96}},
        {QStringLiteral("fennic"), {0xFFB36B, 0xE5782E, 0xFFBE80}, {0xB5561A, 0x9A4512, 0x9A4512}},
        {QStringLiteral("lumra"), {0xC9A6FF, 0x8A5CE6, 0xD0B2FF}, {0x6A3FC2, 0x56319F, 0x56319F}},
        {QStringLiteral("dravet"), {0xFF8FA8, 0xE04868, 0xFF9DB3}, {0xB32A4A, 0x97203C, 0x97203C}},
        {QStringLiteral("siltor"), {0x7DE3E8, 0x22A9B3, 0x8AE8EC}, {0x0E7C85, 0x0A6870, 0x0A6870}},
        {QStringLiteral("ombrin"), {0xF5E27A, 0xD4B52F, 0xF7E68F}, {0x8A7410, 0x75620B, 0x75620B}},
        {QStringLiteral("cavrel"), {0xA8E37D, 0x5FB03A, 0xB3E88E}, {0x3E7D1F, 0x336918, 0x336918}},
        {QStringLiteral("pellow"), {0xFFA3E0, 0xD955B0, 0xFFB0E5}, {0xA6337F, 0x8C296B, 0x8C296B}},
        {QStringLiteral("tresk"), {0xB0BCCF, 0x6F7F99, 0xBCC6D6}, {0x4A5870, 0x3C485D, 0x3C485D}},
        {QStringLiteral("nalvo"), {0x9AA8FF, 0x5466E8, 0xA6B2FF}, {0x3446C4, 0x2A39A3, 0x2A39A3}},
        {QStringLiteral("gruvan"), {0xE8B08A, 0xB9764C, 0xECBB9B}, {0x8C4F2A, 0x774221, 0x774221}},
        {QStringLiteral("quendi"), {0x86F0D2, 0x2FC29C, 0x95F2D8}, {0x12876A, 0x0D7259, 0x0D7259}},
        {QStringLiteral("tarvock"), {0xF1D3AB, 0xD9B383, 0xE6C597}, {0x96652A, 0x7D5220, 0x7D5220}},
    };
    return rows;
}

AccentPair AccentPair::named(const QString &id)
{
    // Exact, case-sensitive match; the first row with that name wins, and a copy is returned.
    for (const AccentPair &row : all()) {
        if (row.name == id)
            return row;
    }
    // pearl is not a row, so named("pearl") also ends here and still returns it.
    return pearl();
}

// kitDefault() is row 0, whose stored name differs from the accessor's name; named() finds it only
// by that stored name.
const AccentPair &AccentPair::kitDefault() { return all().at(0); }
const AccentPair &AccentPair::oskel() { return all().at(1); }
const AccentPair &AccentPair::fennic() { return all().at(2); }
const AccentPair &AccentPair::lumra() { return all().at(3); }
const AccentPair &AccentPair::dravet() { return all().at(4); }
const AccentPair &AccentPair::siltor() { return all().at(5); }
const AccentPair &AccentPair::ombrin() { return all().at(6); }
const AccentPair &AccentPair::cavrel() { return all().at(7); }
const AccentPair &AccentPair::pellow() { return all().at(8); }
const AccentPair &AccentPair::tresk() { return all().at(9); }
const AccentPair &AccentPair::nalvo() { return all().at(10); }
const AccentPair &AccentPair::gruvan() { return all().at(11); }
const AccentPair &AccentPair::quendi() { return all().at(12); }
const AccentPair &AccentPair::tarvock() { return all().at(13); }

const AccentPair &AccentPair::pearl()
{
    // Kept apart from the table so all() and the positional accessors never include it.
    static const AccentPair pair{QStringLiteral("pearl"),
                                 {0xFFFFFF, 0xD6D1EE, 0xECE9FA},
                                 {0x34304F, 0x242138, 0x2B2840}};
    return pair;
}

} // namespace HarbrixKit
