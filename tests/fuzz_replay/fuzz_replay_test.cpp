// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every fuzz seed and every kept fuzz finding passes the fuzzer's round-trip check.
// The files are listed when the test runs, so a finding added to fuzz/regressions/ is
// replayed without a rebuild.

#include "round_trip_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path fuzzFolder = QUARVEL_FUZZ_DIR;

std::vector<std::uint8_t> contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs every input file of the folder (not its README) through the check; returns how
// many there were.
int replay(const fs::path& folder) {
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md")
            continue;
        ++inputs;
        SCOPED_TRACE(entry.path().string());
        try {
            const auto fault = fuzzcheck::roundTripFault(contents(entry.path()));
            EXPECT_FALSE(fault.has_value()) << *fault;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception: " << e.what(); // the fuzzer's finding too
        }
    }
    return inputs;
}

TEST(FuzzReplay, SeedsPassTheRoundTripCheck) {
    // An empty or missing folder would pass vacuously: the seeds are never empty.
    EXPECT_GT(replay(fuzzFolder / "seeds"), 0) << "no seeds to replay";
}

TEST(FuzzReplay, KeptFindingsPassTheRoundTripCheck) {
    // The folder is there from the start; it holds findings only once the
    // fuzzer has found something, and until then this replays nothing.
    if (replay(fuzzFolder / "regressions") == 0)
        GTEST_SKIP() << "fuzz/regressions/ holds no findings yet: nothing to replay";
}

} // namespace
