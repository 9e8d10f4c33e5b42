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
// pixel). An untouched RLE picture must be written back as the input's bytes. Then the
// picture is drawn on (prepareForDrawing + setPixel) and must round-trip again.
// Returns what did not hold, or nothing. A refused input (graphics::Error from the first
// read) holds; any other exception escapes, as a finding of its own.
std::optional<std::string> roundTripFault(std::span<const std::uint8_t> input);

} // namespace fuzzcheck
