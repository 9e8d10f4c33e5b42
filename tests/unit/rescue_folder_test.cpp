// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rescue folder: files moved there keep their name and the moment, never replace
// one another; a painting a killed swap left parked goes there at the next start;
// the pixel cap follows the machine's memory.

#include "storage/rescue.h"

#include "graphics/bitmap.h"
#include "storage/files.h"
#include "storage/picture_cap.h"
#include "storage/stale_temporaries.h"

#include "environment_variable.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

using testsupport::TempFolder;

// Reads the whole file as bytes through stream-buffer iterators, so the content is compared
// exactly as written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 17 December 2026, 18:05:09 local time.
std::time_t aMoment() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 17;
    local.tm_hour = 18;
    local.tm_min = 5;
    local.tm_sec = 9;
    // A tm_isdst of -1 lets mktime decide whether summer time applies, so the local time set above
    // is kept as written in either season.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST(RescueFolder, AMovedFileKeepsItsNameAndTheMomentAndReplacesNothing) {
    struct Case {
        const char* file;
        const char* expected;
    };
    // The cases run in order against one data folder: the second moves a file of the same name in
    // the same second, so it must get the "-2" suffix instead of replacing the first.
    const Case cases[] = {
        {"LastBMP.bmp", "LastBMP-20261217-180509.bmp"},
        {"LastBMP.bmp", "LastBMP-20261217-180509-2.bmp"}, // the same second again
        {"BMP3.bmp", "BMP3-20261217-180509.bmp"},
        {"TempBMP.bmp", "TempBMP-20261217-180509.bmp"},
    };
    TempFolder program;
    TempFolder data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string path = program / c.file;
        // Each file holds its expected rescued name, so reading the moved file shows its content
        // travelled with it.
        std::ofstream(path) << c.expected;
        const std::string moved = storage::moveToRescueFolder(path, data.path(), aMoment());
        EXPECT_EQ(moved, data / "rescued/" + c.expected);
        EXPECT_EQ(readFile(moved), c.expected);
        EXPECT_FALSE(storage::files::exists(path));
    }
}

TEST(RescueFolder, APaintingLeftParkedByAKilledSwapIsKeptThereAtTheStart) {
    TempFolder program;
    TempFolder data;
    // Points XDG_DATA_HOME at the data folder, so the rescued file is looked for under
    // "quarvel/rescued/" there.
    const testsupport::EnvironmentVariable home("XDG_DATA_HOME", data.path());
    std::ofstream(program / "TempBMP.bmp") << "the parked painting";
    std::ofstream(program / "LastBMP.bmp") << "the painting";
    // Only TempBMP.bmp is expected to leave the program folder; LastBMP.bmp stays where it is.
    storage::removeStaleTemporaries(program.path());
    EXPECT_EQ(program.names(), std::set<std::string>{"LastBMP.bmp"});
    std::set<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(data / "quarvel/rescued/"))
        kept.insert(readFile(entry.path().string()));
    EXPECT_EQ(kept, std::set<std::string>{"the parked painting"});
}

TEST(PixelCap, FollowsTheMachinesMemory) {
    // With 1 << 30 bytes the cap is 67,108,864 pixels, memory divided by 16; no memory gives no
    // pixels; the largest memory is held to 0x7fffffff.
    EXPECT_EQ(storage::pixelCapFor(std::uint64_t{1} << 30), (std::int64_t{1} << 30) / 16);
    EXPECT_EQ(storage::pixelCapFor(0), 0);
    EXPECT_EQ(storage::pixelCapFor(~std::uint64_t{0}), 0x7fffffff) << "within an int's reach";
    const std::uint64_t memory = storage::usableMemory();
    ASSERT_GT(memory, 0u);
    storage::setPixelCapFromMemory();
    EXPECT_EQ(graphics::Bitmap::pixelCap(), storage::pixelCapFor(memory));
    // A phone's panorama fits a machine of 2.5 GB.
    if (memory >= 12000ULL * 12000 * storage::memoryPerPixel) {
        EXPECT_GE(graphics::Bitmap::pixelCap(), 12000LL * 12000);
    }
    // Puts the cap back to maxPixels so later tests are not bound by this machine's memory.
    graphics::Bitmap::setPixelCap(graphics::Bitmap::maxPixels);
}

} // namespace
