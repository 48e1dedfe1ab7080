/*
 * Compares Utf8::decode with a small reference decoder over every byte string of up to four probe
 * bytes. Then it pins down sequences cut off at the end and the handling of a leading byte order
 * mark.
 */
#include "Platform/Utf8.h"

#include <QList>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The scalars of well-formed UTF-8 after the table of well-formed byte
// sequences (RFC 3629, section 4), or absent when the bytes break it.
std::optional<QList<char32_t>> scalarsOf(const QByteArray &bytes)
{
    QList<char32_t> scalars;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar lead = uchar(bytes[i]);
        // The lead byte sets the sequence length. C0, C1, F5 to FF and lone continuation bytes
        // start no sequence.
        int length = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (lead <= 0x7F)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else
            return std::nullopt;
        // Only the second byte gets a narrower range. E0 needs A0 or above and F0 needs 90 or
        // above, which shuts out overlong forms. ED stops at 9F, which shuts out surrogates. F4
        // stops at 8F, which keeps scalars at or below U+10FFFF.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
        else if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
        if (i + length > bytes.size())
            return std::nullopt;
        // The mask keeps the lead's payload bits: 0x7F >> 2 = 0x1F for two bytes. For C2 A9: 0xC2
        // & 0x1F = 0x02, then (0x02 << 6) | 0x29 = 0xA9.
        char32_t scalar = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const uchar next = uchar(bytes[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return std::nullopt;
            scalar = (scalar << 6) | (next & 0x3F);
        }
        scalars.append(scalar);
        i += length;
    }
    return scalars;
}

} // namespace

TEST(Utf8, DecodesExactlyTheWellFormedSequences)
{
    // The edges of every row of the table, and bytes that never occur.
    const QByteArray probes = QByteArray::fromHex(
        "00417f808f909fa0bfc0c1c2dfe0e1ecedeeeff0f1f3f4f5f8ff");
    // Builds every string of 0 to 4 probes, which makes 1 + 26 + 26^2 + 26^3 + 26^4 inputs.
    QList<QByteArray> inputs{QByteArray()};
    QList<QByteArray> last{QByteArray()};
    for (int length = 1; length <= 4; ++length) {
        QList<QByteArray> longer;
        for (const QByteArray &front : last) {
            for (const char probe : probes)
                longer.append(front + probe);
        }
        inputs += longer;
        last = longer;
    }
    int wellFormed = 0;
    for (const QByteArray &bytes : inputs) {
        const std::optional<QList<char32_t>> scalars = scalarsOf(bytes);
        const std::optional<QString> text = Utf8::decode(bytes);
        // ASSERT stops at the first disagreement, so one mismatch is not repeated across hundreds
        // of thousands of inputs.
        ASSERT_EQ(text.has_value(), scalars.has_value()) << bytes.toHex(' ').constData();
        if (scalars) {
            ++wellFormed;
            ASSERT_EQ(*text, QString::fromUcs4(scalars->constData(), scalars->size())) << bytes.toHex(' ').constData();
        }
    }
    EXPECT_GT(wellFormed, 1000); // the probes do reach the valid rows
}

TEST(Utf8, RefusesASequenceCutOffAtTheEnd)
{
    // Each input ends partway through a sequence, some after complete characters and some with
    // none.
    for (const char *hex : {"c2", "61c2", "6162e282", "e282", "f09f98", "61f09f"})
        EXPECT_EQ(Utf8::decode(QByteArray::fromHex(hex)), std::nullopt) << hex;
    EXPECT_EQ(Utf8::decode(QByteArray::fromHex("61c2a9")), QStringLiteral("a\u00a9"));
}

TEST(Utf8, KeepsOrDropsALeadingByteOrderMark)
{
    const QByteArray marked = QByteArray::fromHex("efbbbf61efbbbf");
    EXPECT_EQ(Utf8::decode(marked), QStringLiteral("\ufeffa\ufeff"));
    // drop removes only the mark at the very start; a later one stays.
    EXPECT_EQ(Utf8::decode(marked, Utf8::Bom::drop), QStringLiteral("a\ufeff"));
    // Empty input is well formed and decodes to an empty string, not to nullopt.
    EXPECT_EQ(Utf8::decode(QByteArray()), QString());
}
