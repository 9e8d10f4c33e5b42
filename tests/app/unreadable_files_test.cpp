// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A picture file the program cannot read is never written over: the start says so,
// and the first save in its place moves it to the rescue folder first.
#include "main_screen_fixture.h"

#include "graphics/bitmap.h"
#include "graphics/bmp.h"
#include "storage/files.h"
#include "storage/rescue.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace apptest {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

std::set<std::string> rescued() {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(storage::rescueFolder(), ignored))
        names.insert(entry.path().filename().string());
    return names;
}

// A valid 8200 x 8200 picture, one bit per pixel, as a phone or a scanner gives.
Bytes largePicture() {
    graphics::Bitmap::setPixelCap(8200LL * 8200);
    graphics::Bitmap picture(8200, 8200, 1);
    picture.setPalette({{0, 0, 0}, {255, 255, 255}});
    Bytes bytes = graphics::bmp::write(picture);
    graphics::Bitmap::setPixelCap(graphics::Bitmap::maxPixels);
    return bytes;
}

// A BMP whose compression is JPEG, a form the program does not read.
Bytes jpegInBmp() {
    Bytes bytes = graphics::bmp::write(graphics::Bitmap::filled(8, 8, white));
    bytes[30] = 4; // compression: BI_JPEG
    return bytes;
}

class UnreadableFilesTest : public MainScreenTest {
protected:
    ~UnreadableFilesTest() override { graphics::Bitmap::setPixelCap(graphics::Bitmap::maxPixels); }
};

TEST_F(UnreadableFilesTest, AreMovedToTheRescueFolderBeforeTheCloseWritesOverThem) {
    struct Case {
        const char* what;
        Bytes content;
    };
    const std::string text = "Just some text, not a picture.";
    const Case cases[] = {
        {"a damaged file", Bytes(text.begin(), text.end())},
        // Over the cap of a machine with 1 GiB of memory.
        {"a valid 8200 x 8200 picture over the pixel cap", largePicture()},
        {"a form the program does not read", jpegInBmp()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graphics::Bitmap::setPixelCap(graphics::Bitmap::maxPixels);
        TempFolder fresh;
        const std::string last = fresh.file("LastBMP.bmp");
        storage::files::writeAtomically(last, c.content);
        const std::set<std::string> rescuedBefore = rescued();
        services.errors.clear();
        app::MainScreen screen(app, [&] { return fresh.path(); });
        screen.reportStartUp(screen.start());
        ASSERT_EQ(services.errors.size(), 1u);
        const std::string& message = services.errors[0];
        EXPECT_NE(message.find(last), std::string::npos) << message;
        EXPECT_NE(message.find(storage::rescueFolder()), std::string::npos) << message;
        EXPECT_EQ(storage::files::readAll(last), c.content) << "untouched at the start";

        screen.painting().beginStroke({30, 40});
        screen.painting().endStroke();
        ASSERT_TRUE(screen.closeRequested());
        EXPECT_EQ(graphics::bmp::read(storage::files::readAll(last)).pixel(30, 40), black);
        std::set<std::string> added;
        for (const std::string& name : rescued())
            if (!rescuedBefore.contains(name))
                added.insert(name);
        ASSERT_EQ(added.size(), 1u);
        const std::string name = *added.begin();
        EXPECT_TRUE(name.starts_with("LastBMP-") && name.ends_with(".bmp")) << name;
        EXPECT_EQ(storage::files::readAll(storage::rescueFolder() + name), c.content);
    }
}

// A file the program read, or wrote itself, is saved over without a detour.
TEST_F(UnreadableFilesTest, AReadableFileIsSavedInPlaceWithNothingRescued) {
    storage::files::writeAtomically(
        folder.file("LastBMP.bmp"),
        graphics::bmp::write(graphics::Bitmap::filled(600, 512, white)));
    const std::set<std::string> rescuedBefore = rescued();
    start();
    pressOnPainting(10, 10);
    ASSERT_TRUE(close());
    EXPECT_EQ(rescued(), rescuedBefore);
    EXPECT_TRUE(services.errors.empty());
}

} // namespace
} // namespace apptest
