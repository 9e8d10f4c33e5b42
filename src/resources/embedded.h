// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Files of resources/ built into the executable, by file name; empty when absent.
namespace resources {
std::span<const std::uint8_t> pictures(std::string_view fileName);
} // namespace resources
