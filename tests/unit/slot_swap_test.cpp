// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Swapping the painting with a slot's picture: where each picture is afterwards,
// and that a kill at any moment of a swap leaves every picture in a file.

#include "storage/slot_files.h"

#include "graphics/bmp.h"
#include "storage/files.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using graphics::Bitmap;
using testsupport::TempFolder;

const graphics::Rgb red{255, 0, 0};
const graphics::Rgb blue{0, 0, 255};

Bitmap plain(graphics::Rgb colour) {
    return Bitmap::filled(64, 48, colour);
}

void writePicture(const std::string& path, const Bitmap& picture) {
    storage::files::writeAtomically(path, graphics::bmp::write(picture));
}

// The colour of the picture in the file, or nothing when there is no whole picture.
std::optional<graphics::Rgb> colourIn(const std::string& path) {
    try {
        return graphics::bmp::read(storage::files::readAll(path)).pixel(0, 0);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The program folder with the painting's file given as a link to a file in another
// folder (the swap then cannot exchange names), or as a plain file.
struct SwapFolder {
    explicit SwapFolder(bool lastIsLink) {
        if (lastIsLink)
            fs::create_symlink(elsewhere / "painting.bmp", folder / "LastBMP.bmp");
    }
    storage::FolderSource source() const {
        return [this] { return folder.path(); };
    }
    TempFolder folder;
    TempFolder elsewhere;
};

TEST(SlotSwap, LeavesThePicturesAsACloseWould) {
    struct Case {
        const char* what;
        bool lastIsLink;
        bool slotFilled;
    };
    const Case cases[] = {
        {"filled slot", false, true},
        {"empty slot", false, false},
        {"filled slot, the painting's file a link", true, true},
        {"empty slot, the painting's file a link", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwapFolder f(c.lastIsLink);
        const std::string last = f.folder / "LastBMP.bmp";
        const std::string slot = storage::slotPath(f.source(), 1);
        writePicture(last, plain(red)); // the painting as the last close left it
        if (c.slotFilled)
            writePicture(slot, plain(blue));
        const std::optional<storage::LoadedPicture> back =
            storage::swapSlot(f.source(), 1, plain(red), {});
        ASSERT_EQ(back.has_value(), c.slotFilled);
        EXPECT_EQ(colourIn(slot), red);
        if (c.slotFilled) {
            EXPECT_EQ(back->picture.pixel(0, 0), blue);
            EXPECT_EQ(colourIn(last), blue) << "the new painting is on disk";
        } else if (!c.lastIsLink) {
            EXPECT_FALSE(fs::exists(last)) << "a white painting has no file";
        }
        EXPECT_EQ(fs::is_symlink(last), c.lastIsLink);
        EXPECT_FALSE(fs::exists(f.folder / "TempBMP.bmp"));
    }
}

// Swaps back and forth until killed at a random moment: both pictures are always in
// the folder's files (the parked copy counts where names cannot be exchanged).
TEST(SlotSwap, AKillAtAnyMomentLeavesBothPicturesInFiles) {
    std::mt19937 random(20261217);
    for (const bool lastIsLink : {false, true}) {
        SCOPED_TRACE(lastIsLink ? "the painting's file a link" : "plain files");
        for (int run = 0; run < 20; ++run) {
            SwapFolder f(lastIsLink);
            const std::string slot = storage::slotPath(f.source(), 0);
            writePicture(f.folder / "LastBMP.bmp", plain(red));
            writePicture(slot, plain(blue));
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                Bitmap painting = plain(red);
                for (;;)
                    painting = storage::swapSlot(f.source(), 0, painting, {})->picture;
            }
            const int pause = std::uniform_int_distribution<int>(1, 40)(random);
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            ::kill(pid, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            std::vector<std::optional<graphics::Rgb>> found{colourIn(f.folder / "LastBMP.bmp"),
                                                            colourIn(slot),
                                                            colourIn(f.folder / "TempBMP.bmp")};
            for (const graphics::Rgb colour : {red, blue})
                EXPECT_NE(std::find(found.begin(), found.end(), colour), found.end())
                    << "run " << run << " after " << pause << " ms";
            if (!lastIsLink) {
                EXPECT_NE(found[0], found[1]) << "each in its own file, run " << run;
            }
        }
    }
}

} // namespace
