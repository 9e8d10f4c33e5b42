// The painting kept in LastBMP.bmp between runs.
#include "main_screen_fixture.h"

#include "graphics/bmp.h"
#include "storage/files.h"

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
    pressOnPainting(100, 100);
    ASSERT_TRUE(close());
    const Bitmap back = readLast();
    EXPECT_EQ(back.width(), 300);
    EXPECT_EQ(back.height(), 256);
    EXPECT_EQ(back.bitsPerPixel(), 8);
    EXPECT_EQ(back.palette(), palette);
    EXPECT_EQ(back.pixel(100, 100), black);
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
        app.handle([&] { screen.start(); });
        EXPECT_TRUE(services.errors.empty());
        EXPECT_EQ(screen.painting().picture()->width(), 600);
        EXPECT_EQ(screen.painting().picture()->pixel(599, 511), white);
        EXPECT_EQ(screen.painting().lineWidth(), 4);
    }
}

TEST_F(PersistenceTest, ADamagedFileIsReportedAndEndsTheStartUp) {
    std::ofstream(last()) << "Just some text, not a picture.";
    start();
    EXPECT_EQ(services.errors, std::vector<std::string>{"Bitmap image is not valid."});
    // The steps after the load did not run: default pen, nothing marked.
    EXPECT_EQ(mainScreen().painting().lineWidth(), 1);
    EXPECT_EQ(controls().swatches[blackSwatch]->penColour(), graphics::colours::black);
    EXPECT_FALSE(controls().previews[0]->picture() != nullptr);
    EXPECT_FALSE(controls().thumbnails[0]->picture() != nullptr);
    // The painting still works, and the damaged file stays until a close.
    pressOnPainting(10, 10);
    EXPECT_EQ(paintingPixel(10, 10), black);
    EXPECT_EQ(fs::file_size(last()), 30u);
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
