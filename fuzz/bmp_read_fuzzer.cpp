// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target for the BMP reader and writer: every input must pass the round-trip
// check (round_trip_check.h). A failed check aborts, so libFuzzer keeps the input.
// scripts/run-fuzz builds and runs it; inputs it found belong in fuzz/regressions/.

#include "round_trip_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto fault = fuzzcheck::roundTripFault(std::span<const std::uint8_t>(data, size))) {
        std::fprintf(stderr, "%s\n", fault->c_str());
        std::abort();
    }
    return 0;
}
