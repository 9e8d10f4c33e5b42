// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace bench {

// How many times operator new has been called in this process so far. The
// benchmark binary replaces the global operator new to count.
std::uint64_t allocationsSoFar();

} // namespace bench
