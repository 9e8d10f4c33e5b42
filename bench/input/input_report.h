// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "stroke_round.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bench::input {

// The programs compared: the program as it starts, the program with Dwell to
// Click on, the program on a white 4000 x 3000 painting, and the floor.
inline constexpr const char* quarvelName = "quarvel";
inline constexpr const char* dwellingName = "quarvel dwelling";
inline constexpr const char* photoName = "photo";
inline constexpr const char* floorName = "floor";

// One stroke of one program at one rate.
struct RoundRecord {
    std::string program; // one of the names above
    double rate;
    int round;
    RoundResult result;
};

// One line per stroke, as the run goes.
void printRound(const RoundRecord& record);
// Every figure of every stroke, latencies included.
void writeJson(const std::filesystem::path& file, const std::vector<RoundRecord>& records);
// Per program and rate, over all strokes, against the floor's: latency median, p95 and p99,
// processor time per 1000 motions, motions lost or sharing a drawing; as the table of targets.
// Returns whether every target is met.
bool printSummary(const std::vector<RoundRecord>& records);
// The same for the program on a 4000 x 3000 painting against a 600 x 512 one.
bool printPhotoSummary(const std::vector<RoundRecord>& records);

} // namespace bench::input
