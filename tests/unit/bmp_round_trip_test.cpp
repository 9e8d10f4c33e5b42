// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The BMP writer and round trips through reader and writer in every form.

#include "bmp_test_support.h"

#include "graphics/bmp.h"
#include "graphics/canvas.h"
#include "graphics/error.h"
#include "graphics/thin_line.h"
#include "storage/loaded_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace bmptest;
namespace bmp = graphics::bmp;

// ---------------------------------------------------------------------------
// The header of a picture the program created, field by field.

TEST(BmpWriter, CreatedPaintingIs1228854Bytes) {
    // Bitmap::filled gives a 32-bit picture here. Each row is 600 * 4 = 2400 bytes, already a
    // multiple of 4, so no padding is added. The pixel data is 2400 * 512 = 1228800 bytes, and the
    // file is that plus the 14-byte file header and the 40-byte info header.
    const Bitmap painting = Bitmap::filled(600, 512, Rgb{255, 255, 255});
    const Bytes file = bmp::write(painting);
    ASSERT_EQ(file.size(), 1228854u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(get32(file, 2), 1228854u);  // file size
    EXPECT_EQ(get16(file, 6), 0u);        // reserved
    EXPECT_EQ(get16(file, 8), 0u);        // reserved
    // 54 = 14 + 40: neither masks nor a colour table sit between the info header and the pixels of
    // a plain 32-bit picture.
    EXPECT_EQ(get32(file, 10), 54u);      // pixel offset
    EXPECT_EQ(get32(file, 14), 40u);      // header size
    EXPECT_EQ(get32(file, 18), 600u);     // width
    EXPECT_EQ(get32(file, 22), 512u);     // height, positive: bottom row first
    EXPECT_EQ(get16(file, 26), 1u);       // planes
    EXPECT_EQ(get16(file, 28), 32u);      // bits per pixel
    EXPECT_EQ(get32(file, 30), 0u);       // compression
    EXPECT_EQ(get32(file, 34), 1228800u); // image size = 2400 * 512
    EXPECT_EQ(get32(file, 38), 0u);       // horizontal resolution
    EXPECT_EQ(get32(file, 42), 0u);       // vertical resolution
    EXPECT_EQ(get32(file, 46), 0u);       // colours used
    EXPECT_EQ(get32(file, 50), 0u);       // important colours
    // White pixels: blue, green, red, and a fourth byte.
    EXPECT_EQ(file[54], 255);
    EXPECT_EQ(file[55], 255);
    EXPECT_EQ(file[56], 255);
}

// A 3x2 picture at 32 bits takes 12 bytes per row with no padding. The bottom row (y 1) is stored
// first, at 54. The top row (y 0) follows at 66, and its third pixel starts 8 bytes into that row,
// at 74. Each pixel is stored blue first.
TEST(BmpWriter, BottomRowComesFirst) {
    Bitmap picture = Bitmap::filled(3, 2, Rgb{0, 0, 0});
    picture.setPixel(0, 1, Rgb{1, 2, 3}); // bottom-left
    picture.setPixel(2, 0, Rgb{4, 5, 6}); // top-right
    const Bytes file = bmp::write(picture);
    // Two 12-byte rows after the 54-byte headers: 78 bytes in all.
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_EQ(file[54], 3); // blue of the bottom-left pixel
    EXPECT_EQ(file[55], 2);
    EXPECT_EQ(file[56], 1);
    EXPECT_EQ(file[54 + 12 + 8], 6); // the top row's third pixel
    EXPECT_EQ(file[54 + 12 + 9], 5);
    EXPECT_EQ(file[54 + 12 + 10], 4);
}

// One expected header per form. offset is where the pixels begin, fileSize the whole length,
// compression 3 for the masked forms, and coloursUsed the number of colour entries the writer
// should record.
struct HeaderCase {
    const char* name;
    int width, height, bpp, paletteSize;
    std::optional<ChannelMasks> masks;
    std::uint32_t offset, fileSize, compression, coloursUsed;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

// Each instance writes a makePattern picture and checks every info header field against its
// HeaderCase.
class BmpWriterHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(BmpWriterHeader, FieldByField) {
    const HeaderCase& c = GetParam();
    const Bitmap picture = makePattern(c.width, c.height, c.bpp, c.paletteSize, c.masks);
    const Bytes file = bmp::write(picture);
    ASSERT_EQ(file.size(), c.fileSize);
    EXPECT_EQ(get32(file, 2), c.fileSize);
    EXPECT_EQ(get32(file, 6), 0u);
    EXPECT_EQ(get32(file, 10), c.offset);
    EXPECT_EQ(get32(file, 14), 40u);
    EXPECT_EQ(get32(file, 18), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(get32(file, 22), static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(get16(file, 26), 1u);
    EXPECT_EQ(get16(file, 28), static_cast<std::uint32_t>(c.bpp));
    EXPECT_EQ(get32(file, 30), c.compression);
    // The image size field counts only the stored pixel bytes, which is everything after the pixel
    // offset.
    EXPECT_EQ(get32(file, 34), c.fileSize - c.offset);
    EXPECT_EQ(get32(file, 38), 0u);
    EXPECT_EQ(get32(file, 42), 0u);
    EXPECT_EQ(get32(file, 46), c.coloursUsed);
    EXPECT_EQ(get32(file, 50), 0u);
    // With masks, the red, green and blue masks follow the 40-byte info header at 54, 58 and 62.
    // That is why the masked cases have offset 66 = 54 + 12.
    if (c.masks) {
        EXPECT_EQ(get32(file, 54), c.masks->red);
        EXPECT_EQ(get32(file, 58), c.masks->green);
        EXPECT_EQ(get32(file, 62), c.masks->blue);
    }
    // Colour entries start at 54 and take four bytes each: blue, green, red, zero. The bound 1 <<
    // bpp limits b1p7 to the two entries a 1-bit picture can index. For b8p0 the loop checks
    // nothing, because paletteSize is 0.
    for (int e = 0; e < c.paletteSize && e < (1 << c.bpp); ++e) {
        const Rgb colour = picture.palette()[static_cast<std::size_t>(e)];
        const std::size_t at = 54 + 4 * static_cast<std::size_t>(e);
        EXPECT_EQ(file[at], colour.b);
        EXPECT_EQ(file[at + 1], colour.g);
        EXPECT_EQ(file[at + 2], colour.r);
        EXPECT_EQ(file[at + 3], 0);
    }
}

// Stride: 1 bpp x 13 -> 4; 4 bpp x 13 -> 8; 8 bpp x 13 -> 16; 16 bpp x 13 -> 28;
// 24 bpp x 13 -> 40; 32 bpp x 13 -> 52.
INSTANTIATE_TEST_SUITE_P(
    Forms, BmpWriterHeader,
    ::testing::Values(
        HeaderCase{"b32", 13, 5, 32, 0, std::nullopt, 54, 54 + 52 * 5, 0, 0},
        HeaderCase{"b24", 13, 5, 24, 0, std::nullopt, 54, 54 + 40 * 5, 0, 0},
        HeaderCase{"b16", 13, 5, 16, 0, std::nullopt, 54, 54 + 28 * 5, 0, 0},
        HeaderCase{"b16m565", 13, 5, 16, 0, masks565, 66, 66 + 28 * 5, 3, 0},
        HeaderCase{"b32masks", 13, 5, 32, 0, masks888, 66, 66 + 52 * 5, 3, 0},
        HeaderCase{"b8p256", 13, 5, 8, 256, std::nullopt, 54 + 1024, 54 + 1024 + 16 * 5, 0, 256},
        HeaderCase{"b8p3", 13, 5, 8, 3, std::nullopt, 54 + 12, 54 + 12 + 16 * 5, 0, 3},
        HeaderCase{"b4p16", 13, 5, 4, 16, std::nullopt, 54 + 64, 54 + 64 + 8 * 5, 0, 16},
        HeaderCase{"b4p5", 13, 5, 4, 5, std::nullopt, 54 + 20, 54 + 20 + 8 * 5, 0, 5},
        HeaderCase{"b1p2", 13, 5, 1, 2, std::nullopt, 54 + 8, 54 + 8 + 4 * 5, 0, 2},
        HeaderCase{"b1p1", 13, 5, 1, 1, std::nullopt, 54 + 4, 54 + 4 + 4 * 5, 0, 1},
        // More entries than the depth can index: only 2^bpp are written.
        HeaderCase{"b1p7", 13, 5, 1, 7, std::nullopt, 54 + 8, 54 + 8 + 4 * 5, 0, 2},
        // No colour table at all: a black one of 2^bpp entries.
        HeaderCase{"b8p0", 13, 5, 8, 0, std::nullopt, 54 + 1024, 54 + 1024 + 16 * 5, 0, 256}),
    [](const auto& info) { return std::string(info.param.name); });

// A default-constructed Bitmap yields an empty byte vector, not an exception.
TEST(BmpWriter, NullPictureWritesNothing) {
    EXPECT_TRUE(bmp::write(Bitmap()).empty());
}

// A 2-bit picture is refused with graphics::Error carrying bitmapNotValid. Reaching FAIL means
// write returned normally.
TEST(BmpWriter, UnsupportedDepthIsRefused) {
    const Bitmap twoBits(4, 4, 2);
    try {
        bmp::write(twoBits);
        FAIL() << "no exception";
    } catch (const graphics::Error& e) {
        EXPECT_EQ(e.message(), graphics::Message::bitmapNotValid);
    }
}

// ---------------------------------------------------------------------------
// Round trips in every form.

struct Form {
    // Used as the test name and the trace label.
    std::string name;
    // Builds the picture for the given width, so each width gets its own deterministic pattern.
    std::function<Bitmap(int width)> source;  // the picture the file holds
    // Turns that picture into file bytes, through the program's writer or through
    // buildFile/rleFile for forms the writer does not produce.
    std::function<Bytes(const Bitmap&)> file; // the file made from it
    // The depth bmp::read must report for the file; for RLE forms, decodePicture gives 32 instead.
    int expectedBpp;
    // For RLE files, an unchanged loaded picture is saved as its original bytes and a changed one
    // is saved as 32 bits.
    bool rle = false;
    // Widths 1 to 3 are edge cases. 7, 13 and 33 give row byte counts that need different padding
    // to 4 at the lower depths.
    std::vector<int> widths = {1, 2, 3, 7, 13, 32, 33};
};

// Every 40-byte info header form below is made by the writer itself.
Bytes viaWriter(const Bitmap& b) {
    return bmp::write(b);
}

std::vector<Form> forms() {
    std::vector<Form> f;
    // Fixes height, depth, palette size and masks, and returns a function of width alone to fit
    // Form::source.
    const auto pattern = [](int height, int bpp, int paletteSize = 0,
                            std::optional<ChannelMasks> masks = std::nullopt) {
        return [=](int width) { return makePattern(width, height, bpp, paletteSize, masks); };
    };
    // Palettes smaller than 2^bpp (p1, p5, p2, p17) check that short colour tables survive reading
    // and writing.
    f.push_back({"b1p2", pattern(5, 1, 2), viaWriter, 1});
    f.push_back({"b1p1", pattern(5, 1, 1), viaWriter, 1});
    f.push_back({"b4p16", pattern(5, 4, 16), viaWriter, 4});
    f.push_back({"b4p5", pattern(5, 4, 5), viaWriter, 4});
    f.push_back({"b8p256", pattern(5, 8, 256), viaWriter, 8});
    f.push_back({"b8p2", pattern(5, 8, 2), viaWriter, 8});
    f.push_back({"b8p17", pattern(5, 8, 17), viaWriter, 8});
    f.push_back({"b16", pattern(5, 16), viaWriter, 16});
    f.push_back({"b16m565", pattern(5, 16, 0, masks565), viaWriter, 16});
    f.push_back({"b24", pattern(5, 24), viaWriter, 24});
    f.push_back({"b32", pattern(5, 32), viaWriter, 32});
    f.push_back({"b32m888", pattern(5, 32, 0, masks888), viaWriter, 32});
    f.push_back({"b32mBgr", pattern(5, 32, 0, masksBgr), viaWriter, 32});
    // Core header (12 bytes, 3-byte colour entries).
    for (int bpp : {1, 4, 8, 24})
        f.push_back({std::string("core") + std::to_string(bpp),
                     pattern(5, bpp, bpp <= 8 ? (1 << bpp) : 0),
                     [](const Bitmap& b) { return buildFile(layoutFor(b, 12)); }, bpp});
    // Top-down rows.
    for (int bpp : {1, 4, 8, 16, 24, 32})
        f.push_back({std::string("topdown") + std::to_string(bpp),
                     pattern(5, bpp, bpp <= 8 ? 2 : 0),
                     [](const Bitmap& b) { return buildFile(layoutFor(b, 40, true)); }, bpp});
    // 52, 56, V4 (108) and V5 (124) headers, masks inside the header.
    for (std::uint32_t hs : {52u, 56u, 108u, 124u})
        f.push_back({std::string("h") + std::to_string(hs) + "m565", pattern(5, 16, 0, masks565),
                     [=](const Bitmap& b) { return buildFile(layoutFor(b, hs)); }, 16});
    // A V5 header with 32-bit masks whose red and blue are swapped against masks888.
    f.push_back({"v5b32masks", pattern(5, 32, 0, masksBgr),
                 [](const Bitmap& b) { return buildFile(layoutFor(b, 124)); }, 32});
    // A V5 header on a 24-bit picture, with no masks and no colour table.
    f.push_back({"v5b24", pattern(5, 24),
                 [](const Bitmap& b) { return buildFile(layoutFor(b, 124)); }, 24});
    // A top-down V5 file whose 8-bit picture has 100 colour entries, fewer than 256.
    f.push_back({"v5topdown8", pattern(5, 8, 100),
                 [](const Bitmap& b) { return buildFile(layoutFor(b, 124, true)); }, 8});
    // RLE, also with long rows for runs of 255 and absolute runs of 255.
    const auto rle8 = [](const Bitmap& b) { return rleFile(b, false); };
    // RLE4 stores two 4-bit indices per byte, and encodeRle repeats the value in both nibbles.
    const auto rle4 = [](const Bitmap& b) { return rleFile(b, true); };
    // Width 600 needs runs split at 255: 255 + 255 + 90 for an encoded run of the whole row. Width
    // 601 adds one more pixel.
    const std::vector<int> rleWidths = {1, 2, 3, 4, 7, 13, 32, 33, 600, 601};
    // RLE files are built from 7-row pictures and tried at every width in rleWidths.
    f.push_back({"rle8", pattern(7, 8, 256), rle8, 8, true, rleWidths});
    f.push_back({"rle8p9", pattern(7, 8, 9), rle8, 8, true, rleWidths});
    f.push_back({"rle4", pattern(7, 4, 16), rle4, 4, true, rleWidths});
    f.push_back({"rle4p3", pattern(7, 4, 3), rle4, 4, true, rleWidths});
    return f;
}

// Lets gtest name a Form parameter by its name.
void PrintTo(const Form& f, std::ostream* os) {
    *os << f.name;
}

class BmpRoundTrip : public ::testing::TestWithParam<Form> {};

// Reads the file, writes it, and reads it again. The first read must match the source, and the
// second read must match the first.
TEST_P(BmpRoundTrip, ReadWriteReadKeepsPixelsAndForm) {
    const Form& form = GetParam();
    for (int width : form.widths) {
        SCOPED_TRACE("width " + std::to_string(width));
        const Bitmap source = form.source(width);
        const Bytes original = form.file(source);

        // The first read must give back the source's depth, stored raw values and colours.
        const Bitmap first = bmp::read(original);
        EXPECT_EQ(first.bitsPerPixel(), form.expectedBpp);
        expectSamePixels(source, first, "first read");
        expectSameRaw(source, first, "first read");
        // Colour tables are compared only for indexed depths; direct-colour pictures carry none.
        if (form.expectedBpp <= 8) {
            EXPECT_EQ(first.palette(), source.palette());
        }
        EXPECT_EQ(first.masks(), source.masks());
        // isRunLengthEncoded judges the file bytes alone and must agree with how the form built
        // them.
        EXPECT_EQ(bmp::isRunLengthEncoded(original), form.rle);

        const Bytes written = bmp::write(first);
        // Loaded and saved untouched: an RLE file as its bytes, any other as written.
        const storage::LoadedPicture loaded = storage::decodePicture(original);
        EXPECT_EQ(storage::encodePicture(loaded.picture, loaded.original),
                  form.rle ? original : written);
        const Bitmap second = bmp::read(written);
        EXPECT_EQ(second.bitsPerPixel(), form.expectedBpp);
        EXPECT_EQ(second.palette(), first.palette());
        EXPECT_EQ(second.masks(), first.masks());
        expectSameRaw(first, second, "second read");
        expectSamePixels(first, second, "second read");
        // Our own writer's output is a fixed point.
        EXPECT_EQ(bmp::write(second), written);
    }
}

// Draws two pixels on each loaded form and saves it. The depth is kept, except that RLE pictures
// are loaded and saved as 32 bits.
TEST_P(BmpRoundTrip, DrawnOnKeepsFormExceptRle) {
    const Form& form = GetParam();
    for (int width : form.widths) {
        SCOPED_TRACE("width " + std::to_string(width));
        const Bitmap source = form.source(width);
        const storage::LoadedPicture loaded = storage::decodePicture(form.file(source));
        Bitmap picture = loaded.picture;
        EXPECT_EQ(picture.bitsPerPixel(), form.rle ? 32 : form.expectedBpp);
        // An indexed picture is drawn with its last palette entry, a colour the table holds.
        // Deeper pictures use a fixed colour.
        const Rgb ink = picture.bitsPerPixel() <= 8 ? picture.palette().back() : Rgb{200, 16, 64};
        // Writes the top-left and bottom-right pixels, so the first and last stored rows both
        // change.
        picture.setPixel(0, 0, ink);
        picture.setPixel(picture.width() - 1, picture.height() - 1, ink);
        // Marks the picture changed, so encodePicture must build the file from its pixels and not
        // return the loaded bytes.
        picture.markChanged();

        const Bytes written = storage::encodePicture(picture, loaded.original);
        // Whatever header the source had (core, 52, 56, V4, V5), the saved file uses the 40-byte
        // info header.
        EXPECT_EQ(get32(written, 14), 40u);
        const Bitmap back = bmp::read(written);
        EXPECT_EQ(back.bitsPerPixel(), form.rle ? 32 : form.expectedBpp);
        // An RLE picture comes back as 32 bits with no palette or masks, so only non-RLE forms
        // compare them.
        if (!form.rle) {
            EXPECT_EQ(back.palette(), loaded.picture.palette());
            EXPECT_EQ(back.masks(), source.masks());
        }
        expectSamePixels(picture, back, "drawn on");
        expectSameRaw(picture, back, "drawn on");
    }
}

// One instance per Form in forms(), named after the form.
INSTANTIATE_TEST_SUITE_P(AllForms, BmpRoundTrip, ::testing::ValuesIn(forms()),
                         [](const auto& info) { return info.param.name; });

// A 21x9 8-bit picture with 40 colours, stored as RLE8. It loads as 32 bits with neither masks nor
// a palette. Once marked changed, it saves uncompressed: 54 + 21 * 4 * 9 = 810 bytes, with pixels
// at 54.
TEST(BmpRoundTrip, RleIsLoadedAs32BitsWithTheSameColoursAndSavedSoOnceDrawnOn) {
    const Bitmap source = makePattern(21, 9, 8, 40);
    const storage::LoadedPicture loaded = storage::decodePicture(rleFile(source, false));
    Bitmap picture = loaded.picture;
    ASSERT_EQ(picture.bitsPerPixel(), 32);
    EXPECT_FALSE(picture.masks().has_value());
    EXPECT_TRUE(picture.palette().empty());
    expectSamePixels(source, picture);
    picture.markChanged();
    const Bytes written = storage::encodePicture(picture, loaded.original);
    EXPECT_EQ(get32(written, 10), 54u);
    EXPECT_EQ(get32(written, 30), 0u);
    EXPECT_EQ(written.size(), 54u + 21 * 4 * 9);
}

// Whatever changes a loaded RLE picture, it is never saved as the bytes it was read
// from: each drawing operation marks it changed.
TEST(BmpRoundTrip, AChangedRlePictureIsSavedFromItsPixels) {
    // A 10x4 8-bit picture with 16 colours, stored as RLE8.
    const Bytes file = rleFile(makePattern(10, 4, 8, 16), false);
    struct Change {
        const char* name;
        std::function<void(graphics::Canvas&)> draw;
    };
    const Change changes[] = {
        {"a dot", [](graphics::Canvas& c) { c.lineTo(c.penPos()); }},
        {"a wide line",
         [](graphics::Canvas& c) {
             // A pen 3 wide, so the line covers more than one pixel across.
             c.pen.width = 3;
             c.lineTo({8, 2});
         }},
        {"a thin line noted for undo",
         [](graphics::Canvas& c) {
             // thinLineTo gets a pointer to a buffer sized by thinLinePixelsAtMost for the same
             // line within the bitmap's bounds.
             std::vector<graphics::PixelWrite> notes(graphics::thinLinePixelsAtMost(
                 c.penPos(), {9, 3}, {0, 0, c.bitmap().width(), c.bitmap().height()}));
             graphics::PixelWrite* next = notes.data();
             c.thinLineTo({9, 3}, next);
         }},
        {"a filled rectangle",
         [](graphics::Canvas& c) {
             // With a clear pen, only the red brush fills the rectangle.
             c.pen.style = graphics::PenStyle::Clear;
             c.brush.colour = graphics::colours::red;
             c.rectangle(1, 1, 4, 3);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Each change starts from a fresh decode of the same file, so no change carries over into
        // the next.
        const storage::LoadedPicture loaded = storage::decodePicture(file);
        Bitmap picture = loaded.picture;
        // Copying the loaded picture alone does not count as a change.
        ASSERT_EQ(storage::encodePicture(picture, loaded.original), file) << "a copy, untouched";
        graphics::Canvas canvas(picture);
        canvas.moveTo({1, 1});
        change.draw(canvas);
        const Bytes saved = storage::encodePicture(picture, loaded.original);
        EXPECT_NE(saved, file);
        EXPECT_EQ(get32(saved, 30), 0u) << "uncompressed";
        // The saved file must hold the drawn pixels, not the loaded ones.
        expectSamePixels(picture, bmp::read(saved));
        // Drawing on the copy leaves loaded.picture as it was loaded.
        EXPECT_EQ(storage::encodePicture(loaded.picture, loaded.original), file)
            << "the picture as loaded is untouched still";
    }
}

// The original bytes are used only for the picture decoded from them.
TEST(BmpRoundTrip, TheBytesOfAnRleFileAreForThePictureReadFromThemOnly) {
    const Bytes file = rleFile(makePattern(10, 4, 8, 16), false);
    const storage::LoadedPicture first = storage::decodePicture(file);
    const storage::LoadedPicture second = storage::decodePicture(file);
    // The same pixels, read once more: another picture, saved as the writer writes it.
    expectSamePixels(first.picture, second.picture);
    // second.picture has the same pixels as first.picture but is a different picture, so
    // first.original does not apply and the writer writes it. An empty OriginalFile also leads to
    // the writer.
    EXPECT_EQ(storage::encodePicture(second.picture, first.original), bmp::write(second.picture));
    EXPECT_EQ(storage::encodePicture(first.picture, storage::OriginalFile()),
              bmp::write(first.picture));
}

// A core-header 8-bit picture is rewritten with the 40-byte info header and 4-byte colour entries.
// The pixels then start at 54 + 256 * 4 = 1078, and the zero fourth byte of entry 0 sits at 57.
TEST(BmpRoundTrip, CorePictureIsWrittenWithTheInfoHeader) {
    const Bitmap source = makePattern(7, 3, 8, 256);
    const Bitmap read = bmp::read(buildFile(layoutFor(source, 12)));
    const Bytes written = bmp::write(read);
    EXPECT_EQ(get32(written, 14), 40u);
    EXPECT_EQ(get32(written, 10), 54u + 1024);
    EXPECT_EQ(get32(written, 46), 256u);
    EXPECT_EQ(written[54 + 3], 0); // 4-byte entries
    expectSamePixels(source, bmp::read(written));
}

// The masks a V5 header held inside itself are written as three words after the 40-byte info
// header, with compression 3 and pixels at 66.
TEST(BmpRoundTrip, MaskedPictureFromV5IsWrittenWithMasksBehindTheInfoHeader) {
    const Bitmap source = makePattern(5, 4, 16, 0, masks565);
    const Bitmap read = bmp::read(buildFile(layoutFor(source, 124)));
    const Bytes written = bmp::write(read);
    EXPECT_EQ(get32(written, 14), 40u);
    EXPECT_EQ(get32(written, 10), 66u);
    EXPECT_EQ(get32(written, 30), 3u);
    EXPECT_EQ(get32(written, 54), 0xF800u);
    EXPECT_EQ(get32(written, 58), 0x07E0u);
    EXPECT_EQ(get32(written, 62), 0x001Fu);
}

// A file read with height -4 (top-down) is written back with height 4 and the bottom row first.
TEST(BmpRoundTrip, TopDownPictureIsWrittenBottomUp) {
    const Bitmap source = makePattern(6, 4, 24);
    const Bitmap read = bmp::read(buildFile(layoutFor(source, 40, true)));
    const Bytes written = bmp::write(read);
    EXPECT_EQ(static_cast<std::int32_t>(get32(written, 22)), 4);
    expectSamePixels(source, bmp::read(written));
}

// A 512-pixel diagonal fits inside 600x512. The red value wraps at 256, so it runs 0 to 255 twice.
TEST(BmpRoundTrip, Painting600x512) {
    Bitmap painting = Bitmap::filled(600, 512, Rgb{255, 255, 255});
    for (int i = 0; i < 512; ++i)
        painting.setPixel(i, i, Rgb{static_cast<std::uint8_t>(i), 0, 255});
    const Bytes file = bmp::write(painting);
    const Bitmap back = bmp::read(file);
    EXPECT_EQ(back.bitsPerPixel(), 32);
    expectSamePixels(painting, back);
    EXPECT_EQ(bmp::write(back), file);
}

} // namespace
