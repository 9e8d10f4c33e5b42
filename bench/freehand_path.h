// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/geometry.h"

#include <vector>

namespace bench {

// A child's freehand stroke: `segments` steps of 1 to 30 pixels whose heading
// wanders smoothly. The stroke bounces off `area` widened by `margin` on every
// side, so a positive margin lets some of it leave the picture. The same seed
// always gives the same points.
std::vector<graphics::Point> freehandPath(int segments, const graphics::Rect& area, int margin,
                                          unsigned seed);

} // namespace bench
