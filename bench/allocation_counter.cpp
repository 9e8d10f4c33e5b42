// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Counts heap allocations through the global operator new, which the shared
// allocation hook replaces.

#include "allocation_counter.h"

#include "allocation_hook.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> allocations{0};

void count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}

// Counting starts with the program.
[[maybe_unused]] const bool counting = (support::setAllocationHook(count), true);

} // namespace

std::uint64_t bench::allocationsSoFar() {
    return allocations.load(std::memory_order_relaxed);
}
