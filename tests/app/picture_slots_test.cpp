// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Parking the painting in the five slots and bringing it back.
#include "main_screen_fixture.h"

#include "graphics/bmp.h"
#include "storage/files.h"
#include "storage/rescue.h"
#include "storage/slot_files.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace apptest {
namespace {

using graphics::Bitmap;
using graphics::samePixels;
using ui::Held;
using ui::PointerButton;
namespace fs = std::filesystem;

void writePicture(const std::string& path, const Bitmap& b) {
    storage::files::writeAtomically(path, graphics::bmp::write(b));
}

Bitmap readBack(const std::string& path) {
    return graphics::bmp::read(storage::files::readAll(path));
}

class PictureSlotsTest : public MainScreenTest {
protected:
    std::string slotFile(int slot) { return folder.file(storage::slotFiles[slot - 1]); }
    void drawMark(int x, int y) {
        pressOnPainting(x, y);
        release({65 + x, 65 + y}, PointerButton::Left);
    }
    const Bitmap& painting() { return *controls().painting.picture(); }
};

TEST_F(PictureSlotsTest, AFirstStartShowsFiveWhiteThumbnailsAndWritesNoFile) {
    start();
    for (const ui::Image* t : controls().thumbnails) {
        ASSERT_TRUE(t->picture() != nullptr);
        EXPECT_EQ(t->picture()->width(), 64);
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(t->picture()->pixel(i, 63 - i), white);
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(PictureSlotsTest, SwappingAnEmptySlotParksThePaintingAndStartsAWhiteOne) {
    start();
    move({30, 65 + 128 + 10});  // Red
    move({65 + 412 + 10, 600}); // width 16
    drawMark(300, 256);
    const Bitmap drawn = painting();
    mainScreen().swapSlot(2);
    EXPECT_TRUE(samePixels(readBack(slotFile(3)), drawn));
    EXPECT_EQ(countPaintingPixels(white), 600 * 512);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::red);
    EXPECT_EQ(mainScreen().painting().lineWidth(), 16);
    EXPECT_FALSE(fs::exists(folder.file("TempBMP.bmp")));
    // The thumbnail keeps the parked painting shrunk to 64 by 64, as it shows
    // on screen: the dot covers most of the thumbnail pixel at its centre.
    const Bitmap& thumbnail = *controls().thumbnails[2]->picture();
    EXPECT_EQ(thumbnail.width(), 64);
    EXPECT_EQ(thumbnail.height(), 64);
    const graphics::Rgb shown = screen().pixel(65 + 268 + 32, 32);
    EXPECT_EQ(thumbnail.pixel(32, 32), shown);
    EXPECT_EQ(shown.r, 255);
    EXPECT_LT(shown.g, 128);
    EXPECT_EQ(shown.g, shown.b);
    EXPECT_EQ(services.cursorChanges, (std::vector{ui::Cursor::Busy, ui::Cursor::Default}));
}

TEST_F(PictureSlotsTest, SwappingAFilledSlotExchangesThePictures) {
    Bitmap parked = Bitmap::filled(600, 512, white);
    for (int y = 0; y < 40; ++y)
        parked.fillSpan(y, 0, 40, parked.encode(graphics::Rgb{0, 0, 255}));
    writePicture(slotFile(1), parked);
    start();
    EXPECT_EQ(controls().thumbnails[0]->picture()->pixel(2, 2), (graphics::Rgb{0, 0, 255}));
    EXPECT_EQ(controls().thumbnails[0]->picture()->pixel(6, 6), white);
    move({699, 65 + 256 + 5}); // Green
    drawMark(100, 100);
    moveOnPainting(200, 200);
    const Bitmap drawn = painting();
    mainScreen().swapSlot(0);
    EXPECT_TRUE(samePixels(painting(), parked));
    EXPECT_TRUE(samePixels(readBack(slotFile(1)), drawn));
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::green);
    EXPECT_EQ(mainScreen().painting().lineWidth(), 4);
    // A new picture: its pen position starts at the origin.
    EXPECT_EQ(mainScreen().painting().penPosition(), (graphics::Point{0, 0}));
    EXPECT_FALSE(fs::exists(folder.file("TempBMP.bmp")));
    // The new painting is on disk at once, not only at the close.
    EXPECT_TRUE(samePixels(readBack(folder.file("LastBMP.bmp")), parked));
    // Twice in a row puts everything back.
    mainScreen().swapSlot(0);
    EXPECT_TRUE(samePixels(painting(), drawn));
    EXPECT_TRUE(samePixels(readBack(slotFile(1)), parked));
}

TEST_F(PictureSlotsTest, TheMenuItemAndTheThumbnailSwapAlike) {
    start();
    drawMark(50, 50);
    mainScreen().window().menu.find("slotItem5")->onChoose();
    EXPECT_TRUE(fs::exists(slotFile(5)));
    EXPECT_EQ(countPaintingPixels(white), 600 * 512);
    press({65 + 412 + 5, 5}, PointerButton::Left, Held::Left);
    release({65 + 412 + 5, 5}, PointerButton::Left);
    EXPECT_EQ(paintingPixel(50, 50), black);
}

TEST_F(PictureSlotsTest, APictureOfAnotherSizeComesInAtItsOwnSize) {
    writePicture(slotFile(4), Bitmap::filled(800, 600, graphics::Rgb{0, 128, 0}));
    start();
    drawMark(10, 10);
    const Bitmap drawn = painting();
    mainScreen().swapSlot(3);
    EXPECT_EQ(painting().width(), 800);
    EXPECT_EQ(painting().height(), 600);
    EXPECT_TRUE(samePixels(readBack(slotFile(4)), drawn));
    // A larger painting parked in an empty slot goes whole; the clear after it
    // whitens it whole, keeping its size.
    mainScreen().swapSlot(1);
    EXPECT_EQ(readBack(slotFile(2)).width(), 800);
    EXPECT_EQ(painting().width(), 800);
    EXPECT_EQ(countPaintingPixels(white), 800 * 600);
}

// A slot file that cannot be read spoils only itself: its thumbnail shows white,
// and a swap with it says so again and changes nothing, on screen or on disk.
TEST_F(PictureSlotsTest, ASlotFileThatIsNoPictureIsReportedAndLosesNothing) {
    { std::ofstream(slotFile(2)) << "this is not a picture at all"; }
    const std::string rescued = storage::rescueFolder();
    std::error_code ignored;
    fs::remove_all(rescued, ignored);
    start();
    // The thumbnail of slot 2 shows white, the others as they are; the message
    // names the file and where it will go before anything is saved over it.
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_TRUE(services.errors[0].starts_with("Bitmap image is not valid. " + slotFile(2)))
        << services.errors[0];
    EXPECT_NE(services.errors[0].find(rescued), std::string::npos) << services.errors[0];
    for (const ui::Image* t : controls().thumbnails)
        ASSERT_TRUE(t->picture() != nullptr);
    EXPECT_EQ(controls().thumbnails[1]->picture()->pixel(20, 20), white);
    drawMark(20, 20);
    const Bitmap drawn = painting();
    move({65 + 412 + 5, 600}); // width 16
    app.handle([&] { mainScreen().swapSlot(1); });
    EXPECT_EQ(services.errors.back(), "Bitmap image is not valid.");
    EXPECT_TRUE(samePixels(painting(), drawn));
    EXPECT_EQ(mainScreen().painting().lineWidth(), 16);
    EXPECT_EQ(services.cursor, ui::Cursor::Default);
    std::ifstream in(slotFile(2));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "this is not a picture at all");
    EXPECT_FALSE(fs::exists(folder.file("TempBMP.bmp")));
    EXPECT_FALSE(fs::exists(rescued));
    EXPECT_EQ(controls().thumbnails[1]->picture()->pixel(20, 20), white);
}

TEST_F(PictureSlotsTest, AFailedSaveKeepsBothPicturesAndRestoresThePointerAndPen) {
    struct Case {
        const char* name;
        bool slotFilled;
        const char* blockedName; // a folder standing where a file must be written
    };
    const Case cases[] = {
        {"filled slot, the painting's file cannot be written", true, "LastBMP.bmp"},
        {"empty slot, the slot file cannot be written", false, "BMP3.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder fresh;
        fs::create_directory(fresh.file(c.blockedName));
        fs::create_directory(fresh.file(c.blockedName) + "/keep");
        const Bitmap parked = Bitmap::filled(64, 64, graphics::Rgb{0, 0, 128});
        if (c.slotFilled)
            writePicture(fresh.file("BMP3.bmp"), parked);
        services.errors.clear();
        services.cursorChanges.clear();
        app::MainScreen screen(app, [&] { return fresh.path(); });
        screen.reportStartUp(screen.start());
        screen.painting().beginStroke({40, 40});
        const Bitmap drawn = *screen.painting().picture();
        app.handle([&] { screen.swapSlot(2); });
        ASSERT_EQ(services.errors.size(), 1u);
        EXPECT_EQ(services.errors[0], "Cannot create file " + fresh.file(c.blockedName) + ".");
        EXPECT_TRUE(samePixels(*screen.painting().picture(), drawn));
        if (c.slotFilled) {
            EXPECT_TRUE(samePixels(readBack(fresh.file("BMP3.bmp")), parked));
        }
        EXPECT_EQ(screen.painting().colour(), graphics::colours::black);
        EXPECT_EQ(screen.painting().lineWidth(), 4);
        EXPECT_EQ(services.cursor, ui::Cursor::Default);
    }
}

} // namespace
} // namespace apptest
