#include "toolkit/canvas.h"

#include "toolkit/line_raster.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace toolkit {

namespace {

Rect boundsOf(const Bitmap& b) { return {0, 0, b.width(), b.height()}; }

void fillRow32(std::uint8_t* row, int x0, int x1, std::uint32_t raw) {
    for (std::uint8_t* p = row + 4 * x0; p != row + 4 * x1; p += 4)
        std::memcpy(p, &raw, 4);
}

// Paints the runs and returns their bounding rectangle. The rows of a 32-bit
// picture, the kind the program creates, are written directly, without a call
// per run.
Rect paintSpans(Bitmap& bitmap, RoundLineSpans& spans, std::uint32_t raw) {
    const bool direct = bitmap.bitsPerPixel() == 32;
    std::array<Span, 64> batch;
    Rect painted;
    while (!spans.done()) {
        const std::size_t n = spans.next(batch);
        if (n == 0)
            break;
        if (painted.empty())
            painted = {batch[0].x0, batch[0].y, batch[0].x1, batch[0].y + 1};
        for (const Span& span : std::span(batch).first(n)) {
            if (direct)
                fillRow32(bitmap.row(span.y), span.x0, span.x1, raw);
            else
                bitmap.fillSpan(span.y, span.x0, span.x1, raw);
            painted.left = std::min(painted.left, span.x0);
            painted.right = std::max(painted.right, span.x1);
        }
        painted.bottom = batch[n - 1].y + 1;
    }
    return painted;
}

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
    // Drawing drops an encoded source, so the picture's rows can be written directly.
    bitmap_->prepareForDrawing();
    const std::uint32_t raw = bitmap_->encode(pen.colour.resolve());
    RoundLineSpans spans(from, p, pen.width < 1 ? 1 : pen.width, boundsOf(*bitmap_));
    const Rect r = paintSpans(*bitmap_, spans, raw);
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
