/*
 * Tests IconMaker as it draws a 1024-pixel icon from an IconChoice (a site picture, the user's own
 * data or a coloured letter), scales it, writes it as an icns file through IcnsFile, and picks the
 * widest frame from multi-image files within a pixel budget. The helpers build inputs by hand:
 * solid images, PNG bytes, and ICO files of uncompressed 32-bit bitmaps. A chunk reader checks the
 * lengths in the icns container. visibleBox, plateColor and plate are tested separately as the
 * steps that place a picture on a rounded plate, and the letter tests check that the ink is
 * centred and that the plate colour comes from letterColor of the domain.
 */
#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/making/IcnsFile.h"
#include "SiteAppCore/making/IconMaker.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include "RecordingPictures.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;

namespace {

QByteArray png(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so decoded pixels match the source exactly.
    image.save(&buffer, "png");
    return data;
}

QImage filled(int width, int height, QColor color)
{
    // ARGB32 keeps alpha, so colours such as Qt::transparent survive.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// An ICO file of 32-bit bitmaps, in the given order.
QByteArray ico(const QList<QImage> &images)
{
    // ICO fields are little-endian, so these helpers append 2 or 4 bytes low byte first.
    auto le16 = [](QByteArray &out, quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    auto le32 = [](QByteArray &out, quint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xff));
    };
    QList<QByteArray> bitmaps;
    for (const QImage &source : images) {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        QByteArray dib;
        // A 40-byte BITMAPINFOHEADER; ICO bitmaps state twice the height because the colour rows
        // are followed by an AND mask of the same height.
        le32(dib, 40);
        le32(dib, quint32(image.width()));
        le32(dib, quint32(image.height() * 2));
        le16(dib, 1);
        le16(dib, 32);
        // Compression, image size, both resolutions and both palette counts are written as zero,
        // which uncompressed 32-bit data allows.
        for (int i = 0; i < 6; ++i)
            le32(dib, 0);
        // Bitmap rows run bottom-up; on a little-endian host the ARGB32 scanline bytes are already
        // in the BGRA order that the bitmap stores.
        for (int y = image.height() - 1; y >= 0; --y)
            dib.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
        // Mask rows hold 1 bit per pixel padded to 32 bits, so 48 pixels give 8 bytes and 16 give
        // 4; zero bits leave every pixel shown, so transparency comes from the alpha channel.
        const int maskRow = ((image.width() + 31) / 32) * 4;
        dib.append(QByteArray(maskRow * image.height(), '\0'));
        bitmaps.append(dib);
    }
    QByteArray out;
    // Header: reserved 0, type 1 for icons, then the image count.
    le16(out, 0);
    le16(out, 1);
    le16(out, quint16(images.size()));
    // Bitmaps start after the 6-byte header and one 16-byte directory entry per image, so three
    // images put the first bitmap at offset 54.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // Width and height are single bytes, so a side of 256 is written as 0, as the format
        // expects.
        out.append(char(images[i].width() & 0xff)).append(char(images[i].height() & 0xff)).append('\0').append('\0');
        le16(out, 1);
        le16(out, 32);
        le32(out, quint32(bitmaps[i].size()));
        le32(out, offset);
        offset += quint32(bitmaps[i].size());
    }
    for (const QByteArray &bitmap : bitmaps)
        out += bitmap;
    return out;
}

struct Chunk
{
    QByteArray type;
    QByteArray data;
};

// Reads an icns file back chunk by chunk.
std::optional<QList<Chunk>> chunks(const QByteArray &file)
{
    // Rejects data whose magic is not icns or whose big-endian total length differs from the
    // actual size.
    if (file.size() < 8 || file.left(4) != "icns" || qFromBigEndian<quint32>(file.constData() + 4) != quint32(file.size()))
        return std::nullopt;
    QList<Chunk> result;
    qsizetype at = 8;
    while (at < file.size()) {
        if (at + 8 > file.size())
            return std::nullopt;
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at + 4);
        // Each chunk's length counts its own 8-byte header; a length under 8 could not advance the
        // loop, and one running past the end would read out of range, so both are rejected.
        if (length < 8 || at + qsizetype(length) > file.size())
            return std::nullopt;
        result.append({file.mid(at, 4), file.mid(at + 8, length - 8)});
        at += length;
    }
    return result;
}

QRgb at(const QImage &image, int x, int y)
{
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// The bounding box of the image's white pixels.
QRect whiteInk(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The near-white threshold tolerates antialiasing; the box grows to cover each hit,
            // and an image with no white gives an empty rect.
            if (qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// A letter icon seeded with example.com, so its plate colour is letterColor of that domain.
const IconChoice letterA{IconChoice::Letter{QStringLiteral("A"), QStringLiteral("example.com")}};

} // namespace

TEST(IconMaker, LetterColourFollowsTheSeed)
{
    // letterColor depends only on the seed string and gives its own value for an empty seed; these
    // literals pin the colours so that any change to how they are derived shows up.
    EXPECT_EQ(IconMaker::letterColor(QString()), 0xB07F2Au);
    EXPECT_EQ(IconMaker::letterColor(QStringLiteral("example.com")), 0x2E7672u);
    EXPECT_EQ(IconMaker::letterColor(QStringLiteral("example.com")), IconMaker::letterColor(QStringLiteral("example.com")));
}

TEST(IconMaker, IcnsHoldsTenPngImagesAndReadsBack)
{
    const auto data = IconMaker::icns(letterA);
    ASSERT_TRUE(data.has_value());
    const auto read = chunks(*data);
    ASSERT_TRUE(read.has_value());

    // Ten chunks in this exact order, each pairing a pixel side with 72 dpi for 1x or 144 dpi for
    // 2x images; 32 pixels therefore appear both as ic11 (16 points at 2x) and as icp5 (32 points
    // at 1x).
    const QList<std::tuple<QByteArray, int, int>> expected{
        {"icp4", 16, 72},   {"ic11", 32, 144},  {"icp5", 32, 72},   {"ic12", 64, 144},   {"ic07", 128, 72},
        {"ic13", 256, 144}, {"ic08", 256, 72},  {"ic14", 512, 144}, {"ic09", 512, 72},   {"ic10", 1024, 144},
    };
    ASSERT_EQ(read->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const auto &[type, side, dpi] = expected[i];
        EXPECT_EQ(read->at(i).type, type);
        const QImage image = QImage::fromData(read->at(i).data, "png");
        EXPECT_EQ(image.size(), QSize(side, side)) << type.constData();
        // PNG stores dots per metre, and multiplying by 0.0254 gives dots per inch; 5669 per metre
        // comes to about 144.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, dpi, 0.5) << type.constData();
    }

    const QImage largest = QImage::fromData(read->last().data, "png").convertToFormat(QImage::Format_ARGB32);
    const QImage icon = IconMaker::image(letterA)->convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(largest, icon) << "the 1024-pixel image is the icon itself";

    // Checked only when a Qt icns image plugin is installed.
    if (QImageReader::supportedImageFormats().contains("icns")) {
        // QBuffer takes only a non-const pointer; the data is only read here.
        QBuffer buffer(const_cast<QByteArray *>(&*data));
        QImageReader reader(&buffer, "icns");
        EXPECT_EQ(reader.imageCount(), 10) << "another reader takes the file too";
    }
}

TEST(IconMaker, IcnsFileTakesOnlyItsSizes)
{
    IcnsFile file;
    EXPECT_FALSE(file.add(filled(16, 16, Qt::red), 16, 2)) << "pixels must be points times scale";
    EXPECT_FALSE(file.add(filled(64, 64, Qt::red), 64, 1)) << "no type for 64 points";
    EXPECT_TRUE(file.add(filled(32, 32, Qt::red), 16, 2));
    EXPECT_EQ(file.count(), 1);
    // typeFor maps points and scale to the chunk types in the icns table; a pair with no entry
    // gives an empty type.
    EXPECT_EQ(IcnsFile::typeFor(512, 2), "ic10");
    EXPECT_TRUE(IcnsFile::typeFor(1024, 1).isEmpty());
}

TEST(IconMaker, UndecodableDataGivesNothing)
{
    // A picture whose bytes are not an image and own-icon data that is empty both make every entry
    // point return nothing rather than a blank icon.
    const QList<IconChoice> choices{
        IconChoice(SitePicture{QUrl(QStringLiteral("https://example.com/i.png")), "not an image", 200}),
        IconChoice(IconChoice::Own{QByteArray()}),
    };
    for (const IconChoice &choice : choices) {
        EXPECT_FALSE(IconMaker::image(choice).has_value());
        EXPECT_FALSE(IconMaker::icns(choice).has_value());
        EXPECT_FALSE(IconMaker::scaledImage(choice, 96).has_value());
    }
}

TEST(IconMaker, LargestFrameIsTheFirstOfTheWidest)
{
    // Two frames tie at the widest 48 pixels; the first (green) must win, which is checked at its
    // centre.
    const QByteArray data = ico({filled(16, 16, Qt::red), filled(48, 48, Qt::green), filled(48, 48, Qt::blue)});
    const auto frame = IconMaker::largestFrame(data);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->width(), 48);
    EXPECT_EQ(at(*frame, 24, 24), qRgb(0, 255, 0));
    EXPECT_FALSE(IconMaker::largestFrame("junk").has_value());
}

// Frames that each pass the per-frame limits still add up: a file gets one
// frame's worth of pixels, however many frames it has.
TEST(IconMaker, OneFileDecodesAtMostItsPixelBudget)
{
    const struct
    {
        int side;
        int frames;
        int read;
    } cases[] = {
        {64, 64, 64},  // icons of every size stay whole
        {4096, 64, 2}, // two of these make the budget
        {6000, 3, 1},  // one frame alone may take it all
    };
    for (const auto &c : cases) {
        // Resets the decode count so each case's framesRead covers only its own file.
        RecordingPictures::forget();
        const auto frame = IconMaker::largestFrame(RecordingPictures::file(c.side, c.frames));
        ASSERT_TRUE(frame.has_value()) << c.side;
        EXPECT_EQ(frame->width(), c.side);
        EXPECT_EQ(RecordingPictures::framesRead(), c.read) << c.side;
    }
}

// An icon file whose entries all point at one large PNG is read only until
// the budget is spent: a wider picture after that is never decoded.
TEST(IconMaker, AnIcoOfLargePngsStopsAtTheBudget)
{
    // Monochrome PNGs compress to small files yet decode to millions of pixels, so a small ICO can
    // hold a lot of decoding work.
    const QByteArray large = TestImages::monochromePng(5000, 5000);
    const QByteArray wider = TestImages::monochromePng(5200, 5200);
    const QList<QByteArray> entries = QList<QByteArray>(63, large) << wider;
    const QByteArray data = TestImages::icoOfPngs(entries);
    EXPECT_LT(data.size(), 200 * 1024) << "a small file";
    const auto frame = IconMaker::largestFrame(data);
    ASSERT_TRUE(frame.has_value());
    // A width of 5000 shows that decoding stopped before the last, wider entry.
    EXPECT_EQ(frame->width(), 5000);
    // Two small PNGs fit within the budget, so the later, wider one is found.
    EXPECT_EQ(IconMaker::largestFrame(TestImages::icoOfPngs({TestImages::png(32), TestImages::png(300)}))->width(), 300)
        << "frames within the budget are all read";
}

TEST(IconMaker, VisibleBoxFindsTheVisiblePart)
{
    QImage margin = filled(200, 200, Qt::transparent);
    QPainter(&margin).fillRect(QRect(50, 50, 100, 100), Qt::red);
    QImage halfVisible = filled(200, 200, QColor(0, 0, 255, 100));
    QImage disc = filled(128, 128, Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::red);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(0, 0, 128, 128));
    }

    // A fully transparent image and an opaque one with no margin both give no box; a crop or
    // partial transparency is needed to produce one.
    EXPECT_EQ(IconMaker::visibleBox(filled(100, 100, Qt::transparent)), std::nullopt) << "nothing visible";
    EXPECT_EQ(IconMaker::visibleBox(filled(100, 100, Qt::red)), std::nullopt) << "opaque without margin";
    // mostlyOpaque is true for the solid square, false for the half-alpha fill and for the disc,
    // whose rect still spans the whole image.
    EXPECT_EQ(IconMaker::visibleBox(margin), (IconMaker::Box{QRect(50, 50, 100, 100), true}));
    EXPECT_EQ(IconMaker::visibleBox(halfVisible), (IconMaker::Box{QRect(0, 0, 200, 200), false}));
    const auto discBox = IconMaker::visibleBox(disc);
    ASSERT_TRUE(discBox.has_value()) << "a disc's corners are transparent";
    EXPECT_EQ(discBox->rect, QRect(0, 0, 128, 128));
    EXPECT_FALSE(discBox->mostlyOpaque);
}

TEST(IconMaker, PlateColourIsTheOpaqueEdge)
{
    // A uniform opaque image yields its own colour; when the edge is mostly transparent, as with
    // only a top strip painted, white is returned.
    EXPECT_EQ(IconMaker::plateColor(filled(50, 50, QColor(0x12, 0x34, 0x56))), 0x123456u);
    QImage mostlyClear = filled(50, 50, Qt::transparent);
    QPainter(&mostlyClear).fillRect(QRect(0, 0, 50, 10), Qt::black);
    EXPECT_EQ(IconMaker::plateColor(mostlyClear), 0xFFFFFFu);
}

TEST(IconMaker, PicturesSitOnTheirPlate)
{
    const QRgb clear = qRgba(0, 0, 0, 0);

    // Opaque and large: fills the plate, cut to its rounded corners.
    const auto full = IconMaker::plate(png(filled(256, 256, Qt::red)), false);
    ASSERT_TRUE(full.has_value());
    // The plate image is 1024 pixels square.
    EXPECT_EQ(full->size(), QSize(1024, 1024));
    // At row 512, x 120 lies inside the plate, while (50, 50) lies outside it and (104, 104) falls
    // in the cut-off corner.
    EXPECT_EQ(at(*full, 120, 512), qRgb(255, 0, 0));
    EXPECT_EQ(at(*full, 50, 50), clear) << "outside the plate";
    EXPECT_EQ(at(*full, 104, 104), clear) << "the plate's corner is round";

    // Small: half the plate's side, on a plate of its edge colour.
    QImage halves = filled(64, 64, Qt::red);
    QPainter(&halves).fillRect(QRect(32, 0, 32, 64), Qt::green);
    // The small picture is centred at 512, so x 400 lies in its red left half and x 620 in its
    // green right half, while x 200 and y 150 lie on the plate around it.
    const auto small = IconMaker::plate(png(halves), true);
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(at(*small, 400, 512), qRgb(255, 0, 0)) << "the picture's left half";
    EXPECT_EQ(at(*small, 620, 512), qRgb(0, 255, 0)) << "the picture's right half";
    const QRgb edge = at(*small, 200, 512);
    EXPECT_NE(edge, qRgb(255, 0, 0));
    EXPECT_NE(edge, qRgb(0, 255, 0));
    EXPECT_EQ(edge, at(*small, 512, 150)) << "one plate colour around the picture";

    // A transparent margin is cropped away first; then the opaque rest fills the plate.
    QImage margin = filled(256, 256, Qt::transparent);
    QPainter(&margin).fillRect(QRect(32, 32, 192, 192), Qt::blue);
    const auto cropped = IconMaker::plate(png(margin), false);
    ASSERT_TRUE(cropped.has_value());
    // After cropping, the blue 192-pixel square alone fills the plate, so x 120 is blue rather
    // than the transparent margin.
    EXPECT_EQ(at(*cropped, 120, 512), qRgb(0, 0, 255));

    // Nothing visible: drawn whole on a white plate.
    const auto clearPicture = IconMaker::plate(png(filled(100, 100, Qt::transparent)), false);
    ASSERT_TRUE(clearPicture.has_value());
    EXPECT_EQ(at(*clearPicture, 512, 512), qRgb(255, 255, 255));
}

TEST(IconMaker, LetterInkIsCentredOnItsPlate)
{
    // g has a descender and Q a tail, so centring has to go by the drawn ink rather than by the
    // font's line box.
    for (const QString &letter : {QStringLiteral("A"), QStringLiteral("g"), QStringLiteral("Q")}) {
        const auto image = IconMaker::image(IconChoice(IconChoice::Letter{letter, QStringLiteral("example.com")}));
        ASSERT_TRUE(image.has_value());
        const QRect ink = whiteInk(*image);
        ASSERT_FALSE(ink.isEmpty()) << "the letter is drawn";
        EXPECT_GT(ink.height(), 250) << "at a large size";
        EXPECT_NEAR(ink.center().x(), 512, 3) << letter.toStdString();
        EXPECT_NEAR(ink.center().y(), 512, 3) << letter.toStdString();
        // The plate colour at (120, 512) is the letterColor of example.com pinned in the first
        // test.
        EXPECT_EQ(at(*image, 120, 512), qRgb(0x2E, 0x76, 0x72));
        EXPECT_EQ(qAlpha(at(*image, 50, 50)), 0);
    }
}

TEST(IconMaker, ScaledImageHasTheAskedSide)
{
    const auto image = IconMaker::scaledImage(letterA, 96);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(96, 96));
    // A side of 0 gives nothing rather than an empty image.
    EXPECT_FALSE(IconMaker::scaledImage(letterA, 0).has_value());
}
