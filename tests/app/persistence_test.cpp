// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The painting kept in LastBMP.bmp between runs.
#include "main_screen_fixture.h"

#include "graphics/bmp.h"
#include "graphics/error.h"
#include "storage/files.h"
#include "storage/rescue.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace apptest {
namespace {

using graphics::Bitmap;
using ui::PointerButton;
namespace fs = std::filesystem;

class PersistenceTest : public MainScreenTest {
protected:
    std::string last() { return folder.file("LastBMP.bmp"); }
    Bitmap readLast() { return graphics::bmp::read(storage::files::readAll(last())); }
};

using Bytes = std::vector<std::uint8_t>;

// The colours of the RLE8 picture below: its rows are bands of these, 64 rows each.
const std::vector<graphics::Rgb> bandColours{
    {200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {250, 250, 250},
    {10, 10, 10},  {120, 60, 0},  {0, 120, 120}, {90, 90, 90},
};

// A 600 x 512 RLE8 file as another program would write it: row y in the colour of
// band y / 64.
Bytes rle8Painting() {
    constexpr int width = 600, height = 512;
    Bytes pixels;
    for (int y = height - 1; y >= 0; --y) { // bottom row first
        for (int left = width; left > 0; left -= 255)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(std::min(left, 255)),
                                         static_cast<std::uint8_t>(y / 64)});
        pixels.insert(pixels.end(), {0, 0}); // end of line
    }
    pixels.insert(pixels.end(), {0, 1}); // end of bitmap
    const std::uint32_t tableSize = static_cast<std::uint32_t>(4 * bandColours.size());
    const std::uint32_t offset = 54 + tableSize;
    Bytes file(offset);
    const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, offset + static_cast<std::uint32_t>(pixels.size()), 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2); // planes
    put(28, 8, 2); // bits per pixel
    put(30, 1, 4); // RLE8
    put(34, static_cast<std::uint32_t>(pixels.size()), 4);
    put(46, static_cast<std::uint32_t>(bandColours.size()), 4);
    for (std::size_t i = 0; i < bandColours.size(); ++i)
        put(54 + 4 * i,
            (std::uint32_t{bandColours[i].r} << 16) | (std::uint32_t{bandColours[i].g} << 8) |
                bandColours[i].b,
            4);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

TEST_F(PersistenceTest, APaintingComesBackAtTheNextStart) {
    start();
    EXPECT_FALSE(fs::exists(last()));
    move({30, 65 + 128 + 5});  // Red
    move({65 + 412 + 5, 600}); // width 16
    pressOnPainting(200, 200);
    release({265, 265}, PointerButton::Left);
    ASSERT_TRUE(close());
    EXPECT_EQ(fs::file_size(last()), 1'228'854u);
    start();
    EXPECT_EQ(paintingPixel(200, 200), graphics::colours::red.resolve());
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black);
    EXPECT_EQ(mainScreen().painting().lineWidth(), 4);
    EXPECT_TRUE(services.errors.empty());
}

TEST_F(PersistenceTest, EveryCloseWritesThePaintingAgain) {
    start();
    ASSERT_TRUE(close());
    fs::remove(last());
    start();
    ASSERT_TRUE(close());
    EXPECT_TRUE(fs::exists(last()));
}

TEST_F(PersistenceTest, PicturesFromOtherProgramsKeepTheirSizeAndForm) {
    Bitmap small(300, 256, 8);
    std::vector<graphics::Rgb> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7};
    palette[0] = {0, 0, 0};
    palette[255] = {255, 255, 255};
    small.setPalette(palette);
    for (int y = 0; y < 256; ++y)
        small.fillSpan(y, 0, 300, 255);
    storage::files::writeAtomically(last(), graphics::bmp::write(small));
    start();
    pressOnPainting(100, 100); // the picture's pixel (50, 50)
    ASSERT_TRUE(close());
    const Bitmap back = readLast();
    EXPECT_EQ(back.width(), 300);
    EXPECT_EQ(back.height(), 256);
    EXPECT_EQ(back.bitsPerPixel(), 8);
    EXPECT_EQ(back.palette(), palette);
    EXPECT_EQ(back.pixel(50, 50), black);
    EXPECT_EQ(back.pixel(100, 100), white);
}

// An RLE file can only be given back as the bytes it was read from: so it is while
// nothing has been drawn on its picture, also after a trip through a slot.
TEST_F(PersistenceTest, AnUntouchedRlePictureIsSavedAsTheBytesItWasReadFrom) {
    const Bytes file = rle8Painting();
    storage::files::writeAtomically(last(), file);
    start();
    ASSERT_TRUE(services.errors.empty());
    EXPECT_EQ(paintingPixel(10, 200), bandColours[3]);
    moveOnPainting(300, 300); // the pen moves, nothing is drawn
    mainScreen().swapSlot(0);
    EXPECT_EQ(storage::files::readAll(folder.file("BMP1.bmp")), file) << "parked in the slot";
    mainScreen().swapSlot(0);
    EXPECT_EQ(paintingPixel(10, 200), bandColours[3]) << "back from the slot";
    ASSERT_TRUE(close());
    EXPECT_EQ(storage::files::readAll(last()), file);
    EXPECT_TRUE(services.errors.empty());
}

// Once drawn on, even when the drawing is undone again, it is written from its
// pixels, uncompressed at 32 bits.
TEST_F(PersistenceTest, ADrawnRlePictureIsSavedUncompressedAt32Bits) {
    for (const bool undone : {false, true}) {
        SCOPED_TRACE(undone ? "drawn, then undone" : "drawn");
        TempFolder fresh;
        storage::files::writeAtomically(fresh.file("LastBMP.bmp"), rle8Painting());
        app::MainScreen screen(app, [&] { return fresh.path(); });
        screen.reportStartUp(screen.start());
        screen.painting().beginStroke({100, 100});
        screen.painting().endStroke();
        if (undone)
            screen.undo();
        ASSERT_TRUE(screen.closeRequested());
        const Bytes saved = storage::files::readAll(fresh.file("LastBMP.bmp"));
        const Bitmap back = graphics::bmp::read(saved);
        EXPECT_EQ(back.bitsPerPixel(), 32);
        EXPECT_EQ(saved.size(), 1'228'854u);
        EXPECT_EQ(back.pixel(100, 100), undone ? bandColours[1] : black);
        EXPECT_EQ(back.pixel(599, 511), bandColours[7]);
    }
    EXPECT_TRUE(services.errors.empty());
}

TEST_F(PersistenceTest, NoPictureToLoadMeansAWhitePaintingWithoutAMessage) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a folder of that name", [](const std::string& p) { fs::create_directory(p); }},
        {"a file of zero length", [](const std::string& p) { std::ofstream{p}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder fresh;
        c.make(fresh.file("LastBMP.bmp"));
        services.errors.clear();
        app::MainScreen screen(app, [&] { return fresh.path(); });
        screen.reportStartUp(screen.start());
        EXPECT_TRUE(services.errors.empty());
        EXPECT_EQ(screen.painting().picture()->width(), 600);
        EXPECT_EQ(screen.painting().picture()->pixel(599, 511), white);
        EXPECT_EQ(screen.painting().lineWidth(), 4);
    }
}

// What the start tells of a picture file it cannot read: the reader's message,
// then that the file is kept, and where it goes before anything is saved over it.
std::string toldAtStart(const std::string& message, const std::string& path) {
    return message + " " + path +
           " is kept as it is; before anything is saved in its place, it will be moved to " +
           storage::rescueFolder() + ".";
}

// A damaged file spoils only itself: each is reported in the start-up's order,
// and the rest of the start-up runs all the same.
TEST_F(PersistenceTest, DamagedFilesAreReportedInTurnAndTheWindowComesUpWhole) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    static constexpr char pngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
    const Case cases[] = {
        {"text", "Just some text, not a picture.", "Bitmap image is not valid."},
        {"five bytes", std::string("BM\0\0\0", 5), "Stream read error."},
        {"a PNG file", std::string(pngStart, sizeof pngStart - 1), "Bitmap image is not valid."},
    };
    const Bitmap slot4 = Bitmap::filled(600, 512, graphics::Rgb{0, 0, 255});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.errors.clear();
        std::ofstream(last(), std::ios::binary) << c.bytes;
        std::ofstream(folder.file("BMP2.bmp"), std::ios::binary) << c.bytes;
        storage::files::writeAtomically(folder.file("BMP4.bmp"), graphics::bmp::write(slot4));
        start();
        EXPECT_EQ(services.errors,
                  (std::vector<std::string>{toldAtStart(c.message, last()),
                                            toldAtStart(c.message, folder.file("BMP2.bmp"))}));
        // The usual pen, its swatch marked, the previews drawn.
        EXPECT_EQ(mainScreen().painting().lineWidth(), 4);
        EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black);
        EXPECT_EQ(controls().swatches[blackSwatch]->penColour(),
                  app::swatchTable[blackSwatch].highlight);
        for (const ui::Image* preview : controls().previews)
            EXPECT_TRUE(preview->picture() != nullptr);
        // Every thumbnail shows: the damaged slot's white, slot 4's blue.
        for (const ui::Image* thumbnail : controls().thumbnails)
            ASSERT_TRUE(thumbnail->picture() != nullptr);
        EXPECT_EQ(controls().thumbnails[1]->picture()->pixel(30, 30), white);
        EXPECT_EQ(controls().thumbnails[3]->picture()->pixel(30, 30), (graphics::Rgb{0, 0, 255}));
        // The painting starts white; the first line is four pixels wide.
        EXPECT_EQ(countPaintingPixels(white), 600 * 512);
        pressOnPainting(10, 10);
        EXPECT_EQ(paintingPixel(8, 10), black);
        EXPECT_EQ(paintingPixel(11, 10), black);
        // The damaged files stay as they are until the close writes the painting.
        EXPECT_EQ(storage::files::readAll(last()).size(), c.bytes.size());
        ASSERT_TRUE(close());
        EXPECT_EQ(readLast().pixel(10, 10), black);
        const Bytes slot2 = storage::files::readAll(folder.file("BMP2.bmp"));
        EXPECT_EQ(std::string(slot2.begin(), slot2.end()), c.bytes);
    }
}

// The window may show the painting before the thumbnails: the start-up in its
// parts, the slots' failures told after the painting's, in slot order.
TEST_F(PersistenceTest, TheThumbnailsFollowThePaintingAndTheirFailuresAfterIts) {
    std::ofstream(last()) << "Just some text, not a picture.";
    std::ofstream(folder.file("BMP5.bmp"), std::ios::binary) << std::string("BM\0", 3);
    std::ofstream(folder.file("BMP3.bmp")) << "not a picture either";
    app::MainScreen screen(app, [&] { return folder.path(); });
    screen.reportStartUp(screen.beginStart());
    const std::string damagedLast = toldAtStart("Bitmap image is not valid.", last());
    EXPECT_EQ(services.errors, std::vector<std::string>{damagedLast});
    EXPECT_EQ(screen.painting().lineWidth(), 4);
    EXPECT_TRUE(screen.controls().previews[0]->picture() != nullptr);
    for (const ui::Image* thumbnail : screen.controls().thumbnails)
        EXPECT_TRUE(thumbnail->picture() == nullptr) << "not read yet";
    EXPECT_FALSE(screen.thumbnailsRead());
    screen.startReadingThumbnails();
    screen.reportStartUp(screen.finishStart());
    EXPECT_EQ(services.errors,
              (std::vector<std::string>{
                  damagedLast, toldAtStart("Bitmap image is not valid.", folder.file("BMP3.bmp")),
                  toldAtStart("Stream read error.", folder.file("BMP5.bmp"))}));
    for (const ui::Image* thumbnail : screen.controls().thumbnails)
        EXPECT_EQ(thumbnail->picture()->pixel(10, 10), white);
}

// A pictures' folder that cannot be made fails every file in it: one message
// tells it, and the window still comes up whole.
TEST_F(PersistenceTest, AFailingFolderIsReportedOnce) {
    app::MainScreen screen(app, []() -> std::string {
        throw graphics::Error(graphics::Message::cannotCreateDataFolder, "/data/quarvel", EACCES);
    });
    screen.reportStartUp(screen.start());
    EXPECT_EQ(services.errors,
              std::vector<std::string>{
                  "Cannot create folder /data/quarvel: Permission denied. Quarvel keeps its "
                  "pictures there: make sure you may write to it, or set XDG_DATA_HOME to a "
                  "folder you may write to."});
    EXPECT_EQ(screen.painting().lineWidth(), 4);
    for (const ui::Image* thumbnail : screen.controls().thumbnails)
        EXPECT_TRUE(thumbnail->picture() != nullptr);
}

TEST_F(PersistenceTest, AFolderThatCannotBeWrittenDoesNotTrapTheProgram) {
    start();
    pressOnPainting(10, 10);
    // The program folder is gone: nothing can be created there.
    fs::remove_all(folder.path());
    EXPECT_FALSE(close());
    EXPECT_EQ(services.errors,
              std::vector<std::string>{"Cannot create file " + folder.file("LastBMP.bmp") + "."});
    // The window stayed open; the next close request ends the program.
    EXPECT_TRUE(close());
    EXPECT_EQ(services.errors.size(), 2u);
}

TEST_F(PersistenceTest, ExitAndStopCloseThroughTheSamePath) {
    start();
    mainScreen().window().menu.find("exitItem")->onChoose();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(fs::exists(last()));
}

} // namespace
} // namespace apptest
