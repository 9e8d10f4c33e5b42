// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures out and in, in the real window: copy and paste through the X11
// clipboard with xclip on the other side (a picture another program offers
// becomes the painting, Ctrl+Z takes it back; Ctrl+C offers the painting as
// PNG); the print dialog, loaded at the first Ctrl+P and cancelled; the copy
// in the Pictures folder.

#include "quarvel_window.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;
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

// A black line across the painting, waited for on the screen.
void drawLine(const Quarvel& program) {
    program.drag(1, along(onPainting({100, 300}), onPainting({500, 300}), 10));
    program.screenshotWhen([&](const Screenshot& s) {
        return paintingPixel(program, s, {300, 300}) == black;
    });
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
    drawLine(program);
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

// The program's visible windows whose title matches, by id.
std::string windowsNamed(const XServer& x, const Quarvel& program, const std::string& pattern) {
    return run({E2E_XDOTOOL, "search", "--onlyvisible", "--pid", std::to_string(program.pid()),
                "--name", pattern},
               x.environment(), 30s)
        .output;
}

// Waits for the program's print dialog; gives its id, or empty. Qt may name a
// window of its own "Print" too, made just before the dialog: the dialog is
// the newest.
std::string printDialog(const XServer& x, const Quarvel& program) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        const std::string found = windowsNamed(x, program, "^Print$");
        if (!found.empty()) {
            std::this_thread::sleep_for(500ms);
            std::string lines = windowsNamed(x, program, "^Print$");
            lines.pop_back(); // the last line's end
            return lines.substr(lines.rfind('\n') + 1);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return {};
        std::this_thread::sleep_for(100ms);
    }
}

// Types a key into the dialog until it has gone (a key typed while it is
// still being set up may go astray); tells whether it went.
bool closeWith(const XServer& x, const Quarvel& program, const std::string& dialog,
               const std::string& key) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        run({E2E_XDOTOOL, "windowfocus", "--sync", dialog, "key", key}, x.environment(), 30s);
        for (int wait = 0; wait < 10; ++wait) {
            if (windowsNamed(x, program, "^Print$").find(dialog) == std::string::npos)
                return true;
            std::this_thread::sleep_for(100ms);
        }
    }
    return false;
}

TEST_F(QuarvelWindow, PrintShowsTheDesktopsDialogWhichPrintsToAFileOrCancels) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    const fs::path pdf = folder.home() / "Quarvel.pdf"; // the dialog's file without a printer

    program.typeKeys("ctrl+p");
    std::string dialog = printDialog(*x, program);
    ASSERT_FALSE(dialog.empty()) << "the print module loaded and showed its dialog";
    ASSERT_TRUE(closeWith(*x, program, dialog, "Escape"));
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(fs::exists(pdf)) << "cancelled: nothing printed";

    program.typeKeys("ctrl+p");
    dialog = printDialog(*x, program);
    ASSERT_FALSE(dialog.empty());
    ASSERT_TRUE(closeWith(*x, program, dialog, "Return"));
    // The file appears when printing begins and is filled when it ends.
    std::string document;
    for (int wait = 0; wait < 100 && document.find("%%EOF") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(100ms);
        std::ifstream file(pdf, std::ios::binary);
        document.assign(std::istreambuf_iterator<char>(file), {});
    }
    EXPECT_EQ(document.substr(0, 5), "%PDF-");
    EXPECT_NE(document.find("%%EOF"), std::string::npos) << "the document was finished";

    program.chooseExitFromFileMenu();
    expectCleanExit(program);
    EXPECT_EQ(fs::file_size(folder.file("LastBMP.bmp")), freshPaintingFileSize);
}

TEST_F(QuarvelWindow, CtrlSKeepsACopyInThePicturesFolderAndSaysSo) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    drawLine(program);
    program.typeKeys("ctrl+s");
    program.confirmMessageBox();

    const fs::path copies = folder.home() / "Pictures/Quarvel";
    ASSERT_TRUE(fs::is_directory(copies));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(copies))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files.front().filename().string();
    EXPECT_EQ(name.rfind("Quarvel 20", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".png") << name;

    program.chooseExitFromFileMenu();
    expectCleanExit(program);
    EXPECT_TRUE(rawPixels(*x, files.front()) == rawPixels(*x, folder.file("LastBMP.bmp")))
        << "the copy holds the painting's pixels";
}

TEST_F(QuarvelWindow, ARescueCopyIsToldOfAtTheNextStartAndOnlyThen) {
    ProgramFolder folder;
    const fs::path rescued = folder.dataFolder() / "quarvel/rescued";
    fs::create_directories(rescued);
    std::ofstream(rescued / "LastBMP-20261217-140509.bmp") << "BM";
    {
        Quarvel program(*x, folder);
        program.confirmMessageBox();
        program.chooseExitFromFileMenu();
        expectCleanExit(program);
    }
    Quarvel program(*x, folder);
    std::this_thread::sleep_for(1500ms);
    // The main window may match the box's title too: no window beside it.
    const std::string named = windowsNamed(*x, program, "^Quarvel$");
    EXPECT_LE(std::count(named.begin(), named.end(), '\n'), 1) << "told once only";
    EXPECT_TRUE(fs::exists(folder.home() / ".config/quarvel/quarvel.conf"));
    program.chooseExitFromFileMenu();
    expectCleanExit(program);
}

} // namespace
} // namespace e2e
