#pragma once

#include "toolkit/geometry.h"

#include <cstddef>
#include <span>

namespace toolkit {

// A run of pixels [x0, x1) in row y. Left uninitialised by default: callers
// keep batches of them on the stack.
struct Span {
    int y;
    int x0;
    int x1;
};

// The pixel runs of a solid line with round ends: every pixel whose centre lies
// within width / 2 of the segment from a to b. An odd width centres the line on
// pixel centres, an even one on pixel corners, so a zero-length line of width w
// leaves a round dot exactly w pixels across. Only the runs inside clip are
// given; a and b may lie anywhere in the 32-bit plane.
// The shape is convex, so each row holds at most one run. The runs come top to
// bottom in batches, without a callback per run: a stroke is mostly runs of a
// few pixels, where a call per run would cost as much as the pixels.
class RoundLineSpans {
public:
    RoundLineSpans(Point a, Point b, int width, const Rect& clip);

    bool done() const { return row_ > lastRow_; }
    // Fills `out` with the next runs and returns how many (maybe 0 before done()).
    std::size_t next(std::span<Span> out);

private:
    struct Vec {
        double x;
        double y;
    };

    bool sliceAt(double yc, double& lo, double& hi) const;
    void uniteCap(Vec centre, double yc, double& lo, double& hi) const;

    Rect clip_;
    int row_ = 0;
    int lastRow_ = -1;
    double r_ = 0.0;
    Vec a_{};
    Vec b_{};
    bool capA_ = false;
    bool capB_ = false;
    // The body of the line between its caps, as bounds linear in the row:
    // along the segment (dx != 0) and across it (dy != 0).
    double dx_ = 0.0;
    double dy_ = 0.0;
    double lengthSquared_ = 0.0;
    double length_ = 0.0;
    double alongSlope_ = 0.0; // dy / dx
    double alongReach_ = 0.0; // length^2 / dx
    double acrossSlope_ = 0.0; // dx / dy
    double acrossHalf_ = 0.0;  // r * length / |dy|
    // The rows from first to last meet neither end of the body.
    int sidesOnlyFirst_ = 0;
    int sidesOnlyLast_ = -1;
};

} // namespace toolkit
