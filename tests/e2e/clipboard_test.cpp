// Copy and paste through the real X11 clipboard, with xclip on the other side:
// a picture another program offers becomes the painting (Ctrl+V) and Ctrl+Z
// takes it back; Ctrl+C offers the painting as PNG to other programs.

#include "quarvel_window.h"

#include <filesystem>
#include <string>

namespace e2e {
namespace {

using testsupport::ChildProcess;
using testsupport::run;

constexpr Rgb blue{0, 0, 200};
constexpr Point middle{300, 256};
constexpr Point top{300, 20};

// The picture's pixels as raw RGB bytes, by ImageMagick.
std::string rawPixels(const XServer& x, const std::filesystem::path& picture) {
    return run({E2E_CONVERT, picture.string(), "-depth", "8", "rgb:-"}, x.environment(), 20s)
        .output;
}

TEST_F(QuarvelWindow, APictureOnTheClipboardIsPastedFittedAndUndoTakesItBack) {
    ProgramFolder folder;
    const std::filesystem::path wide = folder.file("wide.png");
    ASSERT_EQ(run({E2E_CONVERT, "-size", "40x10", "xc:#0000c8", "PNG24:" + wide.string()},
                  x->environment(), 20s)
                  .exitCode,
              0);
    // xclip owns the clipboard until it ends with the test.
    ChildProcess clipboard(
        {E2E_XCLIP, "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", wide.string()},
        x->environment());
    Quarvel program(*x, folder);
    const auto pasted = [&](const Screenshot& s) {
        return paintingPixel(program, s, middle) == blue && paintingPixel(program, s, top) == white;
    };
    // Paste is offered once the program has looked at the clipboard, just
    // after its first frame.
    Screenshot shot = program.screenshot();
    for (int attempt = 0; attempt < 5 && !pasted(shot); ++attempt) {
        program.typeKeys("ctrl+v");
        shot = program.screenshotWhen(pasted, 2s);
    }
    ASSERT_TRUE(pasted(shot)) << "the wide picture fills the width, white above and below";

    program.typeKeys("ctrl+z");
    shot = program.screenshotWhen(
        [&](const Screenshot& s) { return paintingPixel(program, s, middle) == white; });
    EXPECT_EQ(paintingPixel(program, shot, middle), white);
    program.typeKeys("ctrl+y");
    EXPECT_TRUE(pasted(program.screenshotWhen(pasted)));

    program.chooseExitFromFileMenu();
    expectCleanExit(program);
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), middle), blue);
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), top), white);
}

TEST_F(QuarvelWindow, CopyOffersThePaintingAsPngToOtherPrograms) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    program.drag(1, along(onPainting({100, 300}), onPainting({500, 300}), 10));
    program.screenshotWhen([&](const Screenshot& s) {
        return paintingPixel(program, s, {300, 300}) == black;
    });
    program.typeKeys("ctrl+c");

    const auto targets = [&] {
        return run({E2E_XCLIP, "-o", "-selection", "clipboard", "-t", "TARGETS"}, x->environment(),
                   20s)
            .output;
    };
    std::string offered = targets();
    for (int attempt = 0; attempt < 20 && offered.find("image/png") == std::string::npos; ++attempt)
        offered = targets();
    ASSERT_NE(offered.find("image/png"), std::string::npos) << offered;
    EXPECT_NE(offered.find("image/bmp"), std::string::npos) << offered;

    const std::string png =
        run({E2E_XCLIP, "-o", "-selection", "clipboard", "-t", "image/png"}, x->environment(), 20s)
            .output;
    const std::filesystem::path copied = folder.file("copied.png");
    std::ofstream(copied, std::ios::binary) << png;

    program.chooseExitFromFileMenu();
    expectCleanExit(program);
    const std::string copiedPixels = rawPixels(*x, copied);
    EXPECT_EQ(copiedPixels.size(), 600u * 512u * 3u);
    EXPECT_TRUE(copiedPixels == rawPixels(*x, folder.file("LastBMP.bmp")))
        << "the copy holds the painting's pixels";
}

} // namespace
} // namespace e2e
