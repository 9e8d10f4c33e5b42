#include "toolkit/line_raster.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// Liang-Barsky: cuts the segment p0-p1 to the box; false when nothing is left.
template <class Vec>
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

// Exact for any v in the range of int (callers clamp first); std::ceil and
// std::floor are library calls on plain x86-64, and these run once per row.
int ceilToInt(double v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<double>(i) < v);
}

int floorToInt(double v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<double>(i) > v);
}

} // namespace

RoundLineSpans::RoundLineSpans(Point pa, Point pb, int width, const Rect& clip) : clip_(clip) {
    if (clip.empty() || width < 1)
        return;
    r_ = width / 2.0;
    const double offset = (width % 2 == 1) ? 0.5 : 0.0;
    a_ = {pa.x + offset, pa.y + offset};
    b_ = {pb.x + offset, pb.y + offset};
    // Cut far-away parts first so every later number stays small and exact enough.
    const double margin = r_ + 2.0;
    const double boxLeft = clip.left - margin, boxTop = clip.top - margin;
    const double boxRight = clip.right + margin, boxBottom = clip.bottom + margin;
    const auto inBox = [&](Vec p) {
        return p.x >= boxLeft && p.x <= boxRight && p.y >= boxTop && p.y <= boxBottom;
    };
    if (!(inBox(a_) && inBox(b_)) && !clipSegment(a_, b_, boxLeft, boxTop, boxRight, boxBottom))
        return;
    // Caps that were cut off lie outside the margin, so they cannot reach the clip.
    capA_ = a_.x == pa.x + offset && a_.y == pa.y + offset;
    capB_ = b_.x == pb.x + offset && b_.y == pb.y + offset;

    // The rows whose centre lies within r of the segment's height.
    const double top = std::min(a_.y, b_.y) - r_ - 0.5, bottom = std::max(a_.y, b_.y) + r_ - 0.5;
    row_ = std::max(clip.top, ceilToInt(std::clamp(top, clip.top - 1.0, clip.bottom + 1.0)));
    lastRow_ =
        std::min(clip.bottom - 1, floorToInt(std::clamp(bottom, clip.top - 1.0, clip.bottom + 1.0)));

    dx_ = b_.x - a_.x;
    dy_ = b_.y - a_.y;
    lengthSquared_ = dx_ * dx_ + dy_ * dy_;
    length_ = std::sqrt(lengthSquared_);
    if (dx_ != 0.0) {
        alongSlope_ = dy_ / dx_;
        alongReach_ = lengthSquared_ / dx_;
    }
    if (dy_ != 0.0) {
        acrossSlope_ = dx_ / dy_;
        acrossHalf_ = r_ * length_ / std::abs(dy_);
    }
    // Rows whose centre lies strictly between the caps' rows meet only the two
    // sides of the body: the ends cannot cut them.
    if (dy_ != 0.0) {
        const double from = std::min(a_.y, b_.y) + r_ - 0.5, to = std::max(a_.y, b_.y) - r_ - 0.5;
        sidesOnlyFirst_ = floorToInt(std::clamp(from, clip.top - 1.0, clip.bottom + 1.0)) + 1;
        sidesOnlyLast_ = ceilToInt(std::clamp(to, clip.top - 1.0, clip.bottom + 1.0)) - 1;
    }
}

// The x range, in continuous coordinates, of the line's slice at height yc:
// the body between the projections of the ends, within r of the segment's
// line, united with the slices of the end caps.
bool RoundLineSpans::sliceAt(double yc, double& lo, double& hi) const {
    lo = INFINITY;
    hi = -INFINITY;
    if (lengthSquared_ != 0.0) {
        const double oy = yc - a_.y;
        double bodyLo = -INFINITY, bodyHi = INFINITY;
        if (dx_ != 0.0) {
            const double start = a_.x - oy * alongSlope_;
            const double end = start + alongReach_;
            bodyLo = std::min(start, end);
            bodyHi = std::max(start, end);
        } else {
            const double along = oy * dy_ / lengthSquared_;
            if (along < 0.0 || along > 1.0)
                bodyLo = INFINITY;
        }
        if (dy_ != 0.0) {
            const double centre = a_.x + oy * acrossSlope_;
            bodyLo = std::max(bodyLo, centre - acrossHalf_);
            bodyHi = std::min(bodyHi, centre + acrossHalf_);
        } else {
            const double across = -oy * dx_ / length_;
            if (across < -r_ || across > r_)
                bodyLo = INFINITY;
        }
        if (bodyLo <= bodyHi) {
            lo = bodyLo;
            hi = bodyHi;
        }
    }
    if (capA_)
        uniteCap(a_, yc, lo, hi);
    if (capB_)
        uniteCap(b_, yc, lo, hi);
    return lo <= hi;
}

void RoundLineSpans::uniteCap(Vec centre, double yc, double& lo, double& hi) const {
    const double dy = yc - centre.y;
    const double h = r_ * r_ - dy * dy;
    if (h < 0.0)
        return;
    const double dx = std::sqrt(h);
    lo = std::min(lo, centre.x - dx);
    hi = std::max(hi, centre.x + dx);
}

std::size_t RoundLineSpans::next(std::span<Span> out) {
    // Locals: the compiler cannot keep members in registers across the stores
    // into `out`, which might alias them.
    const int left = clip_.left;
    const int right = clip_.right;
    const double leftLimit = left - 1.0, rightLimit = right + 1.0;
    const int lastRow = lastRow_;
    std::size_t n = 0;
    int y = row_;
    while (y <= lastRow && n < out.size()) {
        if (y >= sidesOnlyFirst_ && y <= sidesOnlyLast_) {
            // The rows of the body alone: most rows of a thin line, in a tight loop.
            const int last = std::min(sidesOnlyLast_, y + static_cast<int>(out.size() - n) - 1);
            const double base = a_.x - 0.5 - a_.y * acrossSlope_;
            for (double yc = y + 0.5; y <= last; ++y, yc += 1.0) {
                const double centre = base + yc * acrossSlope_;
                const int x0 = std::max(
                    left, ceilToInt(std::clamp(centre - acrossHalf_, leftLimit, rightLimit)));
                const int x1 = std::min(
                    right, floorToInt(std::clamp(centre + acrossHalf_, leftLimit, rightLimit)) + 1);
                if (x0 < x1)
                    out[n++] = {y, x0, x1};
            }
            continue;
        }
        double lo = 0.0, hi = 0.0;
        if (sliceAt(y + 0.5, lo, hi)) {
            // Pixels whose centre x + 0.5 lies within the slice; clamped first so
            // the conversions stay in range.
            const int x0 = std::max(left, ceilToInt(std::clamp(lo - 0.5, leftLimit, rightLimit)));
            const int x1 =
                std::min(right, floorToInt(std::clamp(hi - 0.5, leftLimit, rightLimit)) + 1);
            if (x0 < x1)
                out[n++] = {y, x0, x1};
        }
        ++y;
    }
    row_ = y;
    return n;
}

} // namespace toolkit
