#include "toolkit/canvas.h"

#include "toolkit/line_raster.h"

namespace toolkit {

namespace {
Rect boundsOf(const Bitmap& b) { return {0, 0, b.width(), b.height()}; }
} // namespace

void Canvas::changed(const Rect& r) const {
    if (!r.empty() && listener_)
        listener_(r);
}

Rect Canvas::lineTo(Point p) {
    const Point from = penPos_;
    penPos_ = p;
    if (pen.style == PenStyle::Clear || bitmap_->isNull())
        return {};
    bitmap_->prepareForDrawing();
    const std::uint32_t raw = bitmap_->encode(pen.colour.resolve());
    Bitmap& bitmap = *bitmap_;
    const Rect r = rasteriseRoundLine(from, p, pen.width < 1 ? 1 : pen.width, boundsOf(bitmap),
                                      [&bitmap, raw](int y, int x0, int x1) {
                                          bitmap.fillSpan(y, x0, x1, raw);
                                      });
    changed(r);
    return r;
}

Rect Canvas::fill(const Rect& area, Colour colour) {
    const Rect r = area.intersected(boundsOf(*bitmap_));
    if (r.empty())
        return {};
    bitmap_->prepareForDrawing();
    const std::uint32_t raw = bitmap_->encode(colour.resolve());
    for (int y = r.top; y < r.bottom; ++y)
        bitmap_->fillSpan(y, r.left, r.right, raw);
    return r;
}

Rect Canvas::rectangle(int left, int top, int right, int bottom) {
    if (bitmap_->isNull())
        return {};
    Rect r;
    if (brush.style == BrushStyle::Solid)
        r = fill({left, top, right, bottom}, brush.colour);
    if (pen.style == PenStyle::Solid) {
        // The pen is centred on the outline: `outside` pixels fall beyond it and
        // `inside` pixels within it, so a 1-pixel pen lies just inside.
        const int width = pen.width < 1 ? 1 : pen.width;
        const int outside = width / 2;
        const int inside = width - outside;
        const Rect outer{left - outside, top - outside, right + outside, bottom + outside};
        const Rect bands[4] = {
            {outer.left, outer.top, outer.right, top + inside},
            {outer.left, bottom - inside, outer.right, outer.bottom},
            {outer.left, outer.top, left + inside, outer.bottom},
            {right - inside, outer.top, outer.right, outer.bottom},
        };
        for (const Rect& band : bands)
            r = r.united(fill(band, pen.colour));
    }
    changed(r);
    return r;
}

} // namespace toolkit
