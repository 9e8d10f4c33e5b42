#include "toolkit/line_raster.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

struct Vec {
    double x;
    double y;
};

// Liang-Barsky: cuts the segment p0-p1 to the box; false when nothing is left.
bool clipSegment(Vec& p0, Vec& p1, double left, double top, double right, double bottom) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {p0.x - left, right - p0.x, p0.y - top, bottom - p0.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const Vec start = p0;
    p0 = {start.x + t0 * dx, start.y + t0 * dy};
    p1 = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

struct Interval {
    double lo = 1.0;
    double hi = 0.0;
    bool empty() const { return lo > hi; }
    void unite(const Interval& o) {
        if (o.empty())
            return;
        if (empty()) {
            *this = o;
            return;
        }
        lo = std::min(lo, o.lo);
        hi = std::max(hi, o.hi);
    }
};

Interval discSlice(Vec c, double r, double yc) {
    const double dy = yc - c.y;
    const double h = r * r - dy * dy;
    if (h < 0.0)
        return {};
    const double dx = std::sqrt(h);
    return {c.x - dx, c.x + dx};
}

// Narrows [lo, hi] to the x with lower <= k * x + m <= upper.
void restrictLinear(Interval& in, double k, double m, double lower, double upper) {
    if (k == 0.0) {
        if (m < lower || m > upper)
            in = {};
        return;
    }
    double a = (lower - m) / k, b = (upper - m) / k;
    if (a > b)
        std::swap(a, b);
    in.lo = std::max(in.lo, a);
    in.hi = std::min(in.hi, b);
}

// The slice of the band swept by the segment's body (without its end caps).
Interval bandSlice(Vec a, Vec b, double r, double yc) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0.0)
        return {};
    const double length = std::sqrt(lengthSquared);
    const double oy = yc - a.y;
    Interval slice{-INFINITY, INFINITY};
    // Projection onto the segment, in [0, 1] of its length.
    restrictLinear(slice, dx / lengthSquared, (-a.x * dx + oy * dy) / lengthSquared, 0.0, 1.0);
    // Signed distance from the segment's line.
    restrictLinear(slice, dy / length, (-a.x * dy - oy * dx) / length, -r, r);
    return slice;
}

} // namespace

Rect rasteriseRoundLine(Point pa, Point pb, int width, const Rect& clip, const SpanVisitor& visit) {
    if (clip.empty() || width < 1)
        return {};
    const double r = width / 2.0;
    const double offset = (width % 2 == 1) ? 0.5 : 0.0;
    Vec a{pa.x + offset, pa.y + offset};
    Vec b{pb.x + offset, pb.y + offset};
    // Cut far-away parts first so every later number stays small and exact enough.
    const double margin = r + 2.0;
    if (!clipSegment(a, b, clip.left - margin, clip.top - margin, clip.right + margin,
                     clip.bottom + margin))
        return {};
    // Caps that were cut off lie outside the margin, so they cannot reach the clip.
    const bool keepCapA = a.x == pa.x + offset && a.y == pa.y + offset;
    const bool keepCapB = b.x == pb.x + offset && b.y == pb.y + offset;

    const int firstRow = std::max(clip.top, static_cast<int>(std::floor(std::min(a.y, b.y) - r)));
    const int lastRow =
        std::min(clip.bottom - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r)));
    Rect changed;
    for (int y = firstRow; y <= lastRow; ++y) {
        const double yc = y + 0.5;
        Interval slice = bandSlice(a, b, r, yc);
        if (keepCapA)
            slice.unite(discSlice(a, r, yc));
        if (keepCapB)
            slice.unite(discSlice(b, r, yc));
        if (slice.empty())
            continue;
        // Pixels whose centre x + 0.5 lies within the slice.
        const int x0 = std::max(clip.left, static_cast<int>(std::ceil(slice.lo - 0.5)));
        const int x1 = std::min(clip.right - 1, static_cast<int>(std::floor(slice.hi - 0.5)));
        if (x0 > x1)
            continue;
        visit(y, x0, x1 + 1);
        changed = changed.united({x0, y, x1 + 1, y + 1});
    }
    return changed;
}

} // namespace toolkit
