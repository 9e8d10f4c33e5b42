// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The BMP reader: files of other programs (ImageMagick), malformed and cut files, RLE
// details, colour-table and pixel-offset rules.

#include "bmp_test_support.h"

#include "graphics/bmp.h"
#include "graphics/error.h"
#include "storage/loaded_picture.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace graphics {
// Failures show the message's text.
void PrintTo(Message message, std::ostream* os) {
    *os << textOf(message);
}
} // namespace graphics

namespace {

using namespace bmptest;
namespace bmp = graphics::bmp;

using graphics::Message;

// The message read() throws, or nothing when it succeeds.
std::optional<Message> readMessage(const Bytes& file) {
    // Only graphics::Error is turned into a message; any other exception leaves the test with an
    // error of its own.
    try {
        bmp::read(file);
        return std::nullopt;
    } catch (const graphics::Error& e) {
        return e.message();
    }
}

constexpr Message invalid = Message::bitmapNotValid;
constexpr Message streamError = Message::streamReadError;
constexpr Message resources = Message::outOfResources;

// ---------------------------------------------------------------------------
// Files written by another program: ImageMagick writes them, and its own reading of the
// same file (as a PPM) is what our reader must see.

bool haveImageMagick() {
    // The shell's command -v looks the program up on PATH and exits with 0 only when it finds it;
    // its output is thrown away.
    return std::system("command -v convert-im6.q16 >/dev/null 2>&1") == 0;
}

using testsupport::TempFolder;

Bytes slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Parses a binary PPM (P6, maxval 255) into a 24-bit picture.
Bitmap parsePpm(const Bytes& data) {
    std::string text(data.begin(), data.end());
    std::istringstream in(text);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    if (magic != "P6" || maxval != 255 || w <= 0 || h <= 0)
        throw std::runtime_error("not a P6/255 PPM");
    // P6 allows exactly one whitespace byte after maxval; skipping it leaves tellg at the first
    // pixel byte.
    in.get();
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    // The length is checked before any pixel is read, so a short file throws rather than reading
    // past the end of data.
    if (data.size() < start + static_cast<std::size_t>(w) * h * 3)
        throw std::runtime_error("PPM too short");
    Bitmap out(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = data.data() + start + (static_cast<std::size_t>(y) * w + x) * 3;
            out.setPixel(x, y, Rgb{p[0], p[1], p[2]});
        }
    return out;
}

// A source picture with many colours, odd size.
void writeSourcePpm(const std::string& path, int w, int h) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red climbs from 0 to 255 across the width, green down the height, and blue mixes
            // both so neighbours differ: at 37 wide, x = 18 gives red 18 * 255 / 36 = 127. The
            // divisions need w and h of at least 2.
            const unsigned char rgb[3] = {static_cast<unsigned char>(x * 255 / (w - 1)),
                                          static_cast<unsigned char>(y * 255 / (h - 1)),
                                          static_cast<unsigned char>((x * 7 + y * 13) % 256)};
            out.write(reinterpret_cast<const char*>(rgb), 3);
        }
}

// For 16-bit pictures with masks: each channel as stored must equal the top bits of the
// reference's 8-bit value, and the widened colour may differ from the reference by at most 1.
void expectSameChannelBits(const Bitmap& reference, const Bitmap& picture,
                           const std::string& what) {
    ASSERT_EQ(reference.width(), picture.width());
    ASSERT_EQ(reference.height(), picture.height());
    ASSERT_TRUE(picture.masks().has_value());
    const ChannelMasks m = *picture.masks();
    const auto field = [](std::uint32_t raw, std::uint32_t mask) {
        // The mask picks the channel and the shift by its trailing zeros moves it down: green in
        // 565, mask 0x07E0, is shifted by 5 and gives 6 bits.
        return static_cast<int>((raw & mask) >> std::countr_zero(mask));
    };
    int mismatches = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb r = reference.pixel(x, y);
            const Rgb p = picture.pixel(x, y);
            const std::uint32_t raw = picture.rawPixel(x, y);
            // A 5-bit red channel is compared with the reference's red shifted right by 8 - 5 = 3,
            // so a reference red of 200 must be stored as 25.
            const bool same = field(raw, m.red) == (r.r >> (8 - std::popcount(m.red))) &&
                              field(raw, m.green) == (r.g >> (8 - std::popcount(m.green))) &&
                              field(raw, m.blue) == (r.b >> (8 - std::popcount(m.blue))) &&
                              std::abs(r.r - p.r) <= 1 && std::abs(r.g - p.g) <= 1 &&
                              std::abs(r.b - p.b) <= 1;
            if (!same && ++mismatches <= 5)
                ADD_FAILURE() << what << " pixel (" << x << ", " << y << ") raw " << raw;
        }
    EXPECT_EQ(mismatches, 0) << what;
}

struct ImCase {
    const char* name;
    const char* options; // before the output name
    const char* output;  // "BMP3:" etc.
    // What the case expects ImageMagick to have made: the header size at offset 14, the depth, and
    // the compression at offset 30.
    std::uint32_t headerSize;
    int bpp;
    std::uint32_t compression;
};

void PrintTo(const ImCase& c, std::ostream* os) {
    *os << c.name;
}

class BmpFromImageMagick : public ::testing::TestWithParam<ImCase> {};

TEST_P(BmpFromImageMagick, PixelsMatchImageMagicksOwnReading) {
    if (!haveImageMagick())
        GTEST_SKIP() << "convert-im6.q16 (ImageMagick) is not installed";
    const ImCase& c = GetParam();
    TempFolder folder;
    const std::string src = folder.path() + "src.ppm";
    const std::string file = folder.path() + "pic.bmp";
    const std::string ref = folder.path() + "ref.ppm";
    writeSourcePpm(src, 37, 11);
    // Paths are single-quoted for the shell and stderr joins stdout, so ImageMagick's complaints
    // end up in the test log.
    const std::string make = std::string("convert-im6.q16 '") + src + "' " + c.options + " " +
                             c.output + "'" + file + "' 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    // ImageMagick reads back its own BMP and writes it as an 8-bit PPM without alpha; that PPM is
    // the reference our reader is held to.
    const std::string back =
        "convert-im6.q16 '" + file + "' -depth 8 -alpha off 'ppm:" + ref + "' 2>&1";
    ASSERT_EQ(std::system(back.c_str()), 0) << back;

    const Bytes bytes = slurp(file);
    ASSERT_GE(bytes.size(), 54u);
    // ImageMagick made the form this case is about.
    ASSERT_EQ(get32(bytes, 14), c.headerSize);
    const Bitmap picture = bmp::read(bytes);
    EXPECT_EQ(picture.bitsPerPixel(), c.bpp);
    // A core file's headers end at 14 + 12 = 26, so offset 30 holds no compression field to check.
    if (c.headerSize != 12) {
        EXPECT_EQ(get32(bytes, 30), c.compression);
    }
    const bool rle = c.compression == 1 || c.compression == 2;
    // Compression 1 and 2 are RLE8 and RLE4; 3 is bitfields, the only one that gives the picture
    // masks.
    EXPECT_EQ(bmp::isRunLengthEncoded(bytes), rle);
    EXPECT_EQ(picture.masks().has_value(), c.compression == 3);

    const Bitmap reference = parsePpm(slurp(ref));
    if (c.bpp == 16) {
        // Widening a 5 or 6-bit channel to 8 bits: ImageMagick repeats the high bits,
        // Bitmap rounds v * 255 / max; the two differ by at most 1. What must agree
        // exactly is the channel's value in the file: the high bits of ImageMagick's.
        expectSameChannelBits(reference, picture, c.name);
        return;
    }
    expectSamePixels(reference, picture, c.name);

    // And it goes through our writer unchanged in pixels and form.
    const Bitmap again = bmp::read(bmp::write(picture));
    EXPECT_EQ(again.bitsPerPixel(), c.bpp);
    expectSamePixels(reference, again, std::string(c.name) + " rewritten");
    // Loaded and saved untouched, an RLE file is given back as it was.
    if (rle) {
        // decodePicture keeps the file's bytes beside the picture; encoding the unchanged picture
        // with them must give those same bytes back.
        const storage::LoadedPicture loaded = storage::decodePicture(bytes);
        expectSamePixels(reference, loaded.picture, std::string(c.name) + " loaded");
        EXPECT_EQ(storage::encodePicture(loaded.picture, loaded.original), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BmpFromImageMagick,
    ::testing::Values(
        ImCase{"core24", "-type truecolor", "BMP2:", 12, 24, 0},
        ImCase{"core1", "-dither None -colors 2 -type palette", "BMP2:", 12, 1, 0},
        ImCase{"core4", "-dither None -colors 16 -type palette", "BMP2:", 12, 4, 0},
        ImCase{"core8", "-dither None -colors 200 -type palette", "BMP2:", 12, 8, 0},
        ImCase{"info24", "-type truecolor", "BMP3:", 40, 24, 0},
        ImCase{"info1", "-dither None -colors 2 -type palette", "BMP3:", 40, 1, 0},
        ImCase{"info4", "-dither None -colors 9 -type palette", "BMP3:", 40, 4, 0},
        ImCase{"info8", "-dither None -colors 200 -type palette -compress none", "BMP3:", 40, 8, 0},
        ImCase{"rle8", "-dither None -colors 200 -type palette -compress RLE", "BMP3:", 40, 8, 1},
        ImCase{"v5rle8", "-dither None -colors 100 -type palette -compress RLE", "BMP:", 124, 8, 1},
        ImCase{"v5b24", "-type truecolor", "BMP:", 124, 24, 0},
        ImCase{"v5b8", "-dither None -colors 50 -type palette -compress none", "BMP:", 124, 8, 0},
        ImCase{"v5b32alpha", "-alpha on", "BMP:", 124, 32, 3},
        ImCase{"v5b16rgb565", "-define bmp:subtype=RGB565", "BMP:", 124, 16, 3},
        ImCase{"v5b16rgb555", "-define bmp:subtype=RGB555", "BMP:", 124, 16, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Malformed files, each field wrong in turn.

// A good small file: 3 x 2, 8 bits, 2 colours, 40-byte header.
FileLayout goodLayout() {
    // 3 pixels of 8 bits take 3 bytes, padded to 4, so the two rows are 8 bytes; the header size
    // keeps FileLayout's default.
    FileLayout s;
    s.width = 3;
    s.height = 2;
    s.bpp = 8;
    s.palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    s.pixels = {0, 1, 0, 0, 1, 0, 1, 0};
    return s;
}

struct Malformed {
    const char* name;
    Bytes file;
    Message message;
};

// Each helper takes its file by value and changes one field of its own copy, so the cases never
// share edits.
Bytes withByte(Bytes b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
}
Bytes with32(Bytes b, std::size_t at, std::uint32_t v) {
    put32(b, at, v);
    return b;
}
Bytes with16(Bytes b, std::size_t at, std::uint32_t v) {
    put16(b, at, v);
    return b;
}
Bytes fromText(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The offsets patched below: 10 pixel offset, 14 header size, 18 width, 22 height, 26 planes, 28
// depth, 30 compression, 46 colours used; in the core header width, height, planes and depth are
// 16-bit at 18, 20, 22 and 24.
std::vector<Malformed> malformed() {
    const Bytes good = buildFile(goodLayout());
    FileLayout core = goodLayout();
    core.headerSize = 12;
    const Bytes goodCore = buildFile(core);
    std::vector<Malformed> m;
    // Files shorter than the 14-byte file header give a stream error; at 14 bytes, as with text14,
    // the file header is whole and its wrong signature makes it invalid.
    m.push_back({"empty", {}, streamError});
    m.push_back({"oneByte", {'B'}, streamError});
    m.push_back({"shortText", fromText("hello world"), streamError});
    m.push_back({"text14", fromText("Just some text"), invalid});
    m.push_back({"textLong", fromText("This is not a picture at all, only text.\n"), invalid});
    m.push_back({"signatureBA", withByte(good, 0, 'X'), invalid});
    m.push_back({"signatureLower", withByte(withByte(good, 0, 'b'), 1, 'm'), invalid});
    m.push_back({"headerOnly14", Bytes(good.begin(), good.begin() + 14), streamError});
    // Header sizes the reader does not know are invalid, while a size that only runs past the end
    // of the file, such as 200 or 0xFFFFFFF0, is a stream error.
    m.push_back({"headerSize0", with32(good, 14, 0), invalid});
    m.push_back({"headerSize11", with32(good, 14, 11), invalid});
    m.push_back({"headerSize13", with32(good, 14, 13), invalid});
    m.push_back({"headerSize39", with32(good, 14, 39), invalid});
    m.push_back({"headerSizeHuge", with32(good, 14, 0xFFFFFFF0u), streamError});
    m.push_back({"headerSizePastEnd", with32(good, 14, 200), streamError});
    m.push_back({"planes0", with16(good, 26, 0), invalid});
    m.push_back({"planes2", with16(good, 26, 2), invalid});
    m.push_back({"bpp0", with16(good, 28, 0), invalid});
    m.push_back({"bpp2", with16(good, 28, 2), invalid});
    m.push_back({"bpp7", with16(good, 28, 7), invalid});
    m.push_back({"bpp64", with16(good, 28, 64), invalid});
    // Compression above 3 is invalid, and each known one must match its depth: RLE8 needs 8 bits,
    // RLE4 needs 4, and bitfields are refused at 8 and 24.
    m.push_back({"compression4", with32(good, 30, 4), invalid});
    m.push_back({"compression5", with32(good, 30, 5), invalid});
    m.push_back({"compression6", with32(good, 30, 6), invalid});
    m.push_back({"compressionHuge", with32(good, 30, 0x80000001u), invalid});
    m.push_back({"rle4At8Bits", with32(good, 30, 2), invalid});
    m.push_back({"rle8At4Bits", with32(with16(good, 28, 4), 30, 1), invalid});
    m.push_back({"bitfieldsAt8Bits", with32(good, 30, 3), invalid});
    m.push_back({"bitfieldsAt24Bits", with32(with16(good, 28, 24), 30, 3), invalid});
    m.push_back({"width0", with32(good, 18, 0), invalid});
    m.push_back({"widthNegative", with32(good, 18, static_cast<std::uint32_t>(-3)), invalid});
    m.push_back({"widthMin", with32(good, 18, 0x80000000u), invalid});
    m.push_back({"height0", with32(good, 22, 0), invalid});
    // A negative height, meaning top-down rows, cannot go with RLE.
    m.push_back(
        {"topDownRle8", with32(with32(good, 22, static_cast<std::uint32_t>(-2)), 30, 1), invalid});
    m.push_back({"coreWidth0", with16(goodCore, 18, 0), invalid});
    m.push_back({"coreHeight0", with16(goodCore, 20, 0), invalid});
    m.push_back({"corePlanes3", with16(goodCore, 22, 3), invalid});
    m.push_back({"coreBpp3", with16(goodCore, 24, 3), invalid});
    // Sizes beyond the cap: refused before anything of that size is allocated.
    m.push_back({"huge", with32(with32(good, 18, 100000), 22, 100000), resources});
    m.push_back({"hugeWidth", with32(good, 18, 0x7FFFFFFF), resources});
    // A height of INT32_MIN gives 2^31 top-down rows.
    m.push_back({"hugeTopDown", with32(with32(good, 18, 0x7FFFFFFF), 22, 0x80000000u), resources});
    // 8193 x 8192 is one column past the 8192 x 8192 of the cap, the size PictureAtTheCapIsBuilt
    // reads.
    m.push_back({"justOverCap", with32(with32(good, 18, 8193), 22, 8192), resources});
    m.push_back({"coreHuge", with16(with16(goodCore, 18, 65535), 20, 65535), resources});
    // A colour table that runs past the end of the file (and a pixel offset that cannot
    // tell otherwise).
    m.push_back({"tableCut", with32(with32(good, 10, 0), 46, 200), streamError});
    // At 24 bits a huge count is clamped when the offset is plausible
    // (HugeCountWithPlausibleOffsetIsClamped); with an offset of 0 nothing bounds it and reading
    // runs out of file.
    m.push_back({"tableHugeCount24", with32(with32(with16(good, 28, 24), 10, 0), 46, 0xFFFFFFFFu),
                 streamError});
    return m;
}

void PrintTo(const Malformed& m, std::ostream* os) {
    *os << m.name;
}

class BmpMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(BmpMalformed, GivesTheExpectedMessage) {
    EXPECT_EQ(readMessage(GetParam().file), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Fields, BmpMalformed, ::testing::ValuesIn(malformed()),
                         [](const auto& info) { return std::string(info.param.name); });

// Both unchanged files must read, so each malformed case fails because of its one altered field.
TEST(BmpMalformedBaseline, TheGoodFilesAreGood) {
    EXPECT_EQ(readMessage(buildFile(goodLayout())), std::nullopt);
    FileLayout core = goodLayout();
    core.headerSize = 12;
    EXPECT_EQ(readMessage(buildFile(core)), std::nullopt);
}

TEST(BmpMalformed, PictureAtTheCapIsBuilt) {
    // 8192 x 8192 = Bitmap::maxPixels exactly, 1 bit per pixel: 8 MiB, data all missing.
    const Bytes file = with32(with32(with16(buildFile(goodLayout()), 28, 1), 18, 8192), 22, 8192);
    const Bitmap picture = bmp::read(file);
    EXPECT_EQ(picture.width(), 8192);
    EXPECT_EQ(picture.height(), 8192);
}

// ---------------------------------------------------------------------------
// A good file cut at every length: the header parts give "Stream read error"; once the
// colour table is whole the picture is accepted, and the pixels the cut file does not
// hold are raw 0 (as if those bytes were zero).

struct CutCase {
    const char* name;
    std::function<Bytes()> file;
    std::size_t headerEnd; // where the pixels start: shorter files give Stream read error
};

// headerEnd is 54 for the two headers plus the colour table: six 4-byte entries make 24 for info8,
// sixteen 3-byte core entries make 48, and 66 includes the masks behind a 40-byte header.
std::vector<CutCase> cutCases() {
    return {
        {"info8", [] { return bmp::write(makePattern(5, 3, 8, 6)); }, 54 + 24},
        {"info1", [] { return bmp::write(makePattern(9, 3, 1, 2)); }, 54 + 8},
        {"info24", [] { return bmp::write(makePattern(5, 3, 24)); }, 54},
        {"info32", [] { return bmp::write(makePattern(5, 3, 32)); }, 54},
        {"bitfields16", [] { return bmp::write(makePattern(5, 3, 16, 0, masks565)); }, 66},
        {"core4", [] { return buildFile(layoutFor(makePattern(5, 3, 4, 16), 12)); }, 26 + 48},
        {"v5masks", [] { return buildFile(layoutFor(makePattern(5, 3, 32, 0, masksBgr), 124)); },
         138},
        {"topDown8", [] { return buildFile(layoutFor(makePattern(5, 3, 8, 6), 40, true)); },
         54 + 24},
        {"rle8", [] { return rleFile(makePattern(11, 4, 8, 20), false); }, 54 + 80},
        {"rle4", [] { return rleFile(makePattern(11, 4, 4, 16), true); }, 54 + 64},
    };
}

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class BmpCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(BmpCut, AtEveryLength) {
    const Bytes whole = GetParam().file();
    const std::size_t headerEnd = GetParam().headerEnd;
    // The offset field must agree with headerEnd, so the cut boundary below sits exactly where the
    // pixels begin.
    ASSERT_EQ(get32(whole, 10), headerEnd);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        SCOPED_TRACE("cut at " + std::to_string(length));
        if (length < headerEnd) {
            EXPECT_EQ(readMessage(cut), streamError);
            continue;
        }
        // The reference is the whole file with the bytes past the cut set to zero, so a cut file
        // must read as if its missing bytes were zeros, RLE codes included.
        Bytes zeroTail = whole;
        std::fill(zeroTail.begin() + static_cast<std::ptrdiff_t>(length), zeroTail.end(), 0);
        const Bitmap expected = bmp::read(zeroTail);
        const Bitmap actual = bmp::read(cut);
        EXPECT_EQ(actual.bitsPerPixel(), expected.bitsPerPixel());
        EXPECT_EQ(actual.palette(), expected.palette());
        expectSameRaw(expected, actual);
        // Whatever was read, the writer makes a file that reads back the same.
        expectSameRaw(actual, bmp::read(bmp::write(actual)));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BmpCut, ::testing::ValuesIn(cutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Colour table and pixel offset.

TEST(BmpColourTable, ZeroColoursUsedMeansFullTable) {
    FileLayout s = layoutFor(makePattern(4, 2, 4, 16));
    s.coloursUsed = 0;
    const Bitmap picture = bmp::read(buildFile(s));
    EXPECT_EQ(picture.palette().size(), 16u);
}

TEST(BmpColourTable, CountLargerThanTheDepthIsClamped) {
    Bitmap source = makePattern(4, 2, 8, 256);
    FileLayout s = layoutFor(source);
    // 1000 is clamped to 2^8 = 256, the most an 8-bit index can reach.
    s.coloursUsed = 1000;
    const Bitmap picture = bmp::read(buildFile(s));
    EXPECT_EQ(picture.palette().size(), 256u);
    expectSamePixels(source, picture);
}

TEST(BmpColourTable, CountLargerThanFitsBeforeThePixelsIsClamped) {
    // 1 bit, colours used 0 (means 2) but the pixel offset leaves room for one entry only.
    FileLayout s = layoutFor(makePattern(8, 2, 1, 1));
    s.coloursUsed = 0;
    const Bytes file = buildFile(s);
    ASSERT_EQ(get32(file, 10), 58u);
    const Bitmap picture = bmp::read(file);
    EXPECT_EQ(picture.palette().size(), 1u);
}

TEST(BmpColourTable, HugeCountWithPlausibleOffsetIsClamped) {
    Bitmap source = makePattern(4, 2, 24);
    FileLayout s = layoutFor(source);
    s.coloursUsed = 0xFFFFFFFFu;
    const Bitmap picture = bmp::read(buildFile(s));
    expectSamePixels(source, picture);
}

TEST(BmpColourTable, TableOfA24BitFileIsSkippedByTheOffset) {
    Bitmap source = makePattern(4, 2, 24);
    FileLayout s = layoutFor(source);
    s.palette = makePalette(5); // an optional table of 5 entries before the pixels
    const Bitmap picture = bmp::read(buildFile(s));
    EXPECT_TRUE(picture.palette().empty());
    expectSamePixels(source, picture);
}

TEST(BmpPixelOffset, ImplausibleOffsetMeansPixelsFollowTheTable) {
    const Bitmap source = makePattern(5, 3, 8, 7);
    // 0 and 14 point into the headers, 53 stops one byte short of the 54-byte headers' end,
    // 0xFFFFFFFF and 100000 lie past the end of the file; each time the pixels must come from just
    // after the 7-entry table.
    for (std::uint32_t offset : {0u, 14u, 53u, 0xFFFFFFFFu, 100000u}) {
        FileLayout s = layoutFor(source);
        s.pixelOffset = offset;
        SCOPED_TRACE(offset);
        const Bitmap picture = bmp::read(buildFile(s));
        EXPECT_EQ(picture.palette().size(), 7u);
        expectSamePixels(source, picture);
    }
}

TEST(BmpPixelOffset, PlausibleOffsetIsFollowed) {
    const Bitmap source = makePattern(5, 3, 24);
    FileLayout s = layoutFor(source);
    // Ten filler bytes sit between the headers and the pixels; only by following the offset of 64
    // does the reader skip them.
    Bytes gap(10, 0xAB);
    s.pixels.insert(s.pixels.begin(), gap.begin(), gap.end());
    s.pixelOffset = 54 + 10;
    const Bitmap picture = bmp::read(buildFile(s));
    expectSamePixels(source, picture);
}

TEST(BmpPixelOffset, OffsetAtTheEndGivesAnEmptyPicture) {
    FileLayout s = layoutFor(makePattern(5, 3, 24));
    // An offset at the very end leaves no pixel bytes, so every raw pixel reads 0, as in a cut
    // file.
    const std::uint32_t end = 54 + static_cast<std::uint32_t>(s.pixels.size());
    s.pixelOffset = end;
    const Bitmap picture = bmp::read(buildFile(s));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(picture.rawPixel(x, y), 0u);
}

// ---------------------------------------------------------------------------
// Pixel decoding details.

TEST(BmpPixels, SixteenBitsWithoutMasksAre555) {
    FileLayout s;
    s.width = 2;
    s.height = 1;
    s.bpp = 16;
    // Without masks 16 bits are 5-5-5, little-endian: 0x7C00 sets all five red bits, giving 255;
    // 0x03FF sets the green bits 0x03E0 and the blue bits 0x001F, giving 0, 255, 255.
    s.pixels = {0x00, 0x7C, 0xFF, 0x03}; // 0x7C00 red; 0x03FF green + blue
    const Bitmap picture = bmp::read(buildFile(s));
    EXPECT_FALSE(picture.masks().has_value());
    EXPECT_EQ(picture.pixel(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(picture.pixel(1, 0), (Rgb{0, 255, 255}));
}

TEST(BmpPixels, MasksOfAV4HeaderAreIgnoredWithoutBitfields) {
    Bitmap source = makePattern(3, 2, 16);
    FileLayout s = layoutFor(source, 108);
    // A 108-byte V4 header has its mask fields at file offsets 54, 58 and 62; 565 masks are
    // written there, but with compression 0 the reader must keep 5-5-5.
    Bytes file = buildFile(s);
    put32(file, 54, 0xF800);
    put32(file, 58, 0x07E0);
    put32(file, 62, 0x001F);
    const Bitmap picture = bmp::read(file);
    EXPECT_FALSE(picture.masks().has_value());
    expectSamePixels(source, picture);
}

TEST(BmpPixels, BitfieldsBehindA40ByteHeader) {
    FileLayout s;
    s.width = 1;
    s.height = 1;
    s.bpp = 32;
    s.compression = 3;
    // These masks take red from the lowest byte, so the stored bytes 10, 20, 30 read as red 10,
    // green 20, blue 30.
    s.masks = ChannelMasks{0x000000FF, 0x0000FF00, 0x00FF0000};
    s.pixels = {10, 20, 30, 0};
    const Bitmap picture = bmp::read(buildFile(s));
    ASSERT_TRUE(picture.masks().has_value());
    EXPECT_EQ(picture.pixel(0, 0), (Rgb{10, 20, 30}));
}

TEST(BmpPixels, CoreHeaderColourEntriesAreThreeBytes) {
    FileLayout s;
    s.headerSize = 12;
    s.width = 2;
    s.height = 1;
    s.bpp = 1;
    s.palette = {Rgb{1, 2, 3}, Rgb{4, 5, 6}};
    // 0x40 is 0100 0000: the first pixel takes the high bit, 0, and the second the next, 1; the
    // row is padded to 4 bytes. The offset checked below is 14 + 12 + 2 * 3.
    s.pixels = {0x40, 0, 0, 0};
    const Bytes file = buildFile(s);
    ASSERT_EQ(get32(file, 10), 14u + 12 + 6);
    const Bitmap picture = bmp::read(file);
    EXPECT_EQ(picture.pixel(0, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(picture.pixel(1, 0), (Rgb{4, 5, 6}));
}

TEST(BmpPixels, TopDownRowsFirstRowIsTheTop) {
    FileLayout s;
    s.width = 1;
    s.height = -2;
    s.bpp = 24;
    // Each 24-bit row is 3 bytes, blue first, padded to 4; with height -2 the first stored row is
    // the top, so 1, 2, 3 reads as Rgb{3, 2, 1}.
    s.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
    const Bitmap picture = bmp::read(buildFile(s));
    EXPECT_EQ(picture.pixel(0, 0), (Rgb{3, 2, 1}));
    EXPECT_EQ(picture.pixel(0, 1), (Rgb{6, 5, 4}));
}

// ---------------------------------------------------------------------------
// RLE details. The codes count rows from the bottom.

Bitmap readRle(Bytes data, bool rle4, int width, int height) {
    FileLayout s;
    s.width = width;
    s.height = height;
    s.bpp = rle4 ? 4 : 8;
    s.compression = rle4 ? 2 : 1;
    s.palette = makePalette(16);
    s.pixels = std::move(data);
    return bmp::read(buildFile(s));
}

std::vector<std::uint32_t> rawRows(const Bitmap& b) {
    std::vector<std::uint32_t> v;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            v.push_back(b.rawPixel(x, y));
    return v;
}

using Raw = std::vector<std::uint32_t>;

// A thousand lines of 4 pixels, each of its own value: more lines than rows.
Bytes thousandLines() {
    // Line i is a run of 4 pixels of value i + 1 ended by the end-of-line code 0, 0; rows fill
    // from the bottom, so the first three lines make the rows 1, 2, 3 from bottom to top and the
    // other 997 are ignored.
    Bytes data;
    for (int i = 0; i < 1000; ++i) {
        data.push_back(4);
        data.push_back(static_cast<std::uint8_t>(i + 1));
        data.push_back(0);
        data.push_back(0);
    }
    return data;
}

struct RleCase {
    const char* name;
    // Codes are pairs: a count and a value, or 0 and an escape, where 0 ends the line, 1 ends the
    // bitmap, 2 takes a right and up delta from the next two bytes, and 3 or more starts an
    // absolute run of that many.
    Bytes data; // the RLE codes
    bool rle4;
    int width;
    int height;
    // Traced for RunPastTheRightEdgeIsClippedNotWrapped: 10, 5 fills the 4-pixel bottom row with 5
    // and drops the other six, 0, 0 moves up a row, 2, 7 writes two 7s there, and 0, 1 ends,
    // leaving the top row 0.
    Raw expected; // raw pixels, top row first
};

void PrintTo(const RleCase& c, std::ostream* os) {
    *os << c.name;
}

// Each row: name, codes, RLE4, width, height, then the raw pixels.
std::vector<RleCase> rleCases() {
    // clang-format off
    return {
        {"RunPastTheRightEdgeIsClippedNotWrapped", {10, 5, 0, 0, 2, 7, 0, 1}, false, 4, 3,
         {0, 0, 0, 0, 7, 7, 0, 0, 5, 5, 5, 5}},
        // The run after the clipped absolute run stays in the same (clipped) row.
        {"AbsoluteRunPastTheRightEdgeIsClipped", {0, 6, 1, 2, 3, 4, 5, 6, 1, 9, 0, 1}, false, 4, 3,
         {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}},
        {"DeltaMovesRightAndUp", {0, 2, 1, 1, 2, 9, 0, 1}, false, 4, 3,
         {0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0, 0}},
        {"DeltaPastTheTopEndsTheDecoding", {1, 3, 0, 2, 0, 200, 4, 9}, false, 4, 3,
         {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}},
        {"DeltaFarRightIsClipped", {0, 2, 255, 0, 0, 2, 255, 0, 3, 9, 0, 0, 1, 8}, false, 4, 3,
         {0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0}},
        {"TooManyLinesAreIgnored", thousandLines(), false, 4, 3,
         {3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}},
        {"MissingEndOfBitmapAndDataCutShortLeaveZeros", {4, 6, 0, 0, 0, 4, 1, 2}, false, 4, 3,
         {0, 0, 0, 0, 1, 2, 0, 0, 6, 6, 6, 6}},
        {"BytesAfterEndOfBitmapAreIgnored", {2, 6, 0, 1, 4, 7, 4, 7}, false, 4, 3,
         {0, 0, 0, 0, 0, 0, 0, 0, 6, 6, 0, 0}},
        // Absolute runs are padded to 16 bits. RLE8: 3 literal bytes + 1 pad.
        {"AbsoluteRunPaddedToWordsRle8", {0, 3, 1, 2, 3, 0xEE, 1, 9, 0, 1}, false, 4, 3,
         {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 9}},
        // RLE4: 3 nibbles in 2 bytes, no pad.
        {"AbsoluteRunPaddedToWordsRle4ThreeNibbles", {0, 3, 0x12, 0x30, 1, 0x99, 0, 1}, true, 4, 3,
         {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 9}},
        // RLE4: 5 nibbles in 3 bytes + 1 pad.
        {"AbsoluteRunPaddedToWordsRle4FiveNibbles", {0, 5, 0x12, 0x34, 0x50, 0xEE, 1, 0x77, 0, 1},
         true, 6, 1, {1, 2, 3, 4, 5, 7}},
        {"Rle4RunsAlternateTwoValues", {5, 0xAB, 0, 1}, true, 6, 1, {10, 11, 10, 11, 10, 0}},
        {"OddWidthRle4KeepsNeighbourNibbles", {3, 0x12, 0, 2, 1, 0, 1, 0xFF, 0, 1}, true, 5, 1,
         {1, 2, 1, 0, 15}},
    };
    // clang-format on
}

class BmpRleCodes : public ::testing::TestWithParam<RleCase> {};

// In OddWidthRle4KeepsNeighbourNibbles, 3, 0x12 writes 1, 2, 1; the delta 0, 2, 1, 0 moves one
// right to x = 4 and 1, 0xFF writes 15 there, while x = 3, which shares a byte with x = 2, stays
// 0.
TEST_P(BmpRleCodes, DecodeToTheExpectedPixels) {
    const RleCase& c = GetParam();
    EXPECT_EQ(rawRows(readRle(c.data, c.rle4, c.width, c.height)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, BmpRleCodes, ::testing::ValuesIn(rleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpRle, ReadIndexedLoadedAs32BitsAndSavedUntouchedAsTheFile) {
    // Runs of 4 of indices 1, 2 and 3, the first two ended by 0, 0 and the last by 0, 1; rows
    // count from the bottom, so the top row is index 3 and the bottom row index 1.
    const Bytes data = {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1};
    FileLayout s;
    s.width = 4;
    s.height = 3;
    s.bpp = 8;
    s.compression = 1;
    s.palette = makePalette(4);
    s.pixels = data;
    const Bytes file = buildFile(s);
    const Bitmap picture = bmp::read(file);
    EXPECT_EQ(picture.bitsPerPixel(), 8);
    EXPECT_EQ(picture.pixel(0, 0), makePalette(4)[3]);
    const storage::LoadedPicture loaded = storage::decodePicture(file);
    // decodePicture widens the indexed picture to 32 bits, yet encoding it unchanged with the
    // original bytes returns the RLE file byte for byte.
    EXPECT_EQ(loaded.picture.bitsPerPixel(), 32);
    EXPECT_EQ(loaded.picture.pixel(0, 0), makePalette(4)[3]);
    EXPECT_EQ(loaded.picture.pixel(3, 2), makePalette(4)[1]);
    EXPECT_EQ(storage::encodePicture(loaded.picture, loaded.original), file);
}

TEST(BmpRle, IndicesBeyondTheTableAreBlack) {
    FileLayout s;
    s.width = 2;
    s.height = 1;
    s.bpp = 8;
    s.compression = 1;
    s.palette = makePalette(2);
    // Two pixels of index 200 against a two-entry table; they must show as black both through
    // pixel() and after trueColour().
    s.pixels = {2, 200, 0, 1};
    const Bitmap picture = bmp::read(buildFile(s));
    EXPECT_EQ(picture.pixel(0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(graphics::trueColour(picture).pixel(1, 0), (Rgb{0, 0, 0}));
}

TEST(BmpRle, DecodingIsBoundedForAHugePictureAndLongInput) {
    // 8192 x 8192 (the cap) with 400 KB of codes: runs far past the right edge, then more
    // end-of-lines than rows. The decoder must neither write outside nor take long.
    Bytes data;
    // 40 runs of 255 pixels make 10200, more than the 8192 of the bottom row, with no end of line
    // between them, so the bottom row fills with index 1 and the rest is clipped.
    for (int i = 0; i < 40; ++i)
        data.insert(data.end(), {255, 0x11});
    // Each repeat is an end of line followed by 255 pixels of index 2; after 8191 of them the top
    // row is reached, and the tens of thousands left over are ignored.
    for (int i = 0; i < 100000; ++i)
        data.insert(data.end(), {0, 0, 255, 0x22});
    FileLayout s;
    s.width = 8192;
    s.height = 8192;
    s.bpp = 4;
    s.compression = 2;
    s.palette = makePalette(3);
    s.pixels = data;
    const Bitmap picture = bmp::read(buildFile(s));
    // rawPixel counts y from the top, so y = 8191 is the bottom row of 1s, and in the top row the
    // last 255-pixel run of 2 ends at x = 254.
    EXPECT_EQ(picture.rawPixel(0, 8191), 1u);
    EXPECT_EQ(picture.rawPixel(8191, 8191), 1u);
    EXPECT_EQ(picture.rawPixel(254, 0), 2u);
    EXPECT_EQ(picture.rawPixel(255, 0), 0u);
}

} // namespace
