// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace support {

// Called at every allocation through the global operator new, before it is
// made; it may throw std::bad_alloc to refuse it, as when memory has run out.
// Linking this in replaces every form of operator new and delete that does
// not ask for extra alignment, each pair on malloc and free, so whatever frees
// with one form what another allocated stays consistent.
using AllocationHook = void (*)();
void setAllocationHook(AllocationHook hook);

} // namespace support
