// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "stroke_round.h"

#include <chrono>

namespace bench::input {

// How often a program wakes while it has nothing to do: the pointer is moved
// to a client position and left there; after `settle` (time for whatever a
// rest there sets off to end), the context switches of all the program's
// threads over `span` are counted.
double wakeUpsWhileStill(const Target& target, Point client, std::chrono::milliseconds settle,
                         std::chrono::milliseconds span);

} // namespace bench::input
