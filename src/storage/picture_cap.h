// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace storage {

// How many bytes of memory one pixel of the painting may come to: the picture itself,
// the file's bytes as they are read or written, the undo history's cells and the
// scaled copies on screen.
inline constexpr std::uint64_t memoryPerPixel = 16;

// The pixels a picture may have with this much memory.
std::int64_t pixelCapFor(std::uint64_t memory);

// The memory this program may use: the least of the machine's physical memory, the
// process's address-space and data limits and its control group's limit.
std::uint64_t usableMemory();

// Sets the picture library's cap from usableMemory(), once at the start.
void setPixelCapFromMemory();

} // namespace storage
