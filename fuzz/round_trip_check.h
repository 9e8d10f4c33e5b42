// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The property the BMP fuzzer checks on every input, shared with the test that replays
// the seeds and the kept findings, so the two cannot drift apart.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fuzzcheck {

// Reads the input; when that succeeds, writes the picture and reads it back, and checks
// that the round trip gives the same picture (size, depth, colour table, masks, every
// pixel). A small picture is then loaded as the program loads files: untouched, it must
// be saved as the writer writes it, or for an RLE file as the input's bytes; drawn on
// (setPixel, markChanged), it must round-trip again.
// Returns what did not hold, or nothing. A refused input (graphics::Error from the first
// read) holds; any other exception escapes, as a finding of its own.
std::optional<std::string> roundTripFault(std::span<const std::uint8_t> input);

} // namespace fuzzcheck
