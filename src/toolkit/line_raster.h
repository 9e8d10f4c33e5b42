#pragma once

#include "toolkit/geometry.h"

#include <functional>

namespace toolkit {

// Visits the pixel runs of a solid line with round ends: every pixel whose
// centre lies within width / 2 of the segment from a to b. An odd width centres
// the line on pixel centres, an even one on pixel corners, so a zero-length line
// of width w leaves a round dot exactly w pixels across. Only the runs inside
// clip are visited; a and b may lie anywhere in the 32-bit plane.
// Returns the bounding rectangle of the visited runs.
using SpanVisitor = std::function<void(int y, int x0, int x1)>;
Rect rasteriseRoundLine(Point a, Point b, int width, const Rect& clip, const SpanVisitor& visit);

} // namespace toolkit
