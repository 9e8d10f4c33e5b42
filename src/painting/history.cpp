#include "painting/history.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace painting {

graphics::Rect lineArea(graphics::Point from, graphics::Point to, int penWidth) {
    // A round end reaches half the width beyond its point; one pixel more is
    // to spare. In 64 bits and saturated, so points far off the picture
    // cannot overflow.
    const std::int64_t w = std::max(penWidth, 1) / 2 + 1;
    const auto bound = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
    };
    return {bound(std::int64_t{std::min(from.x, to.x)} - w),
            bound(std::int64_t{std::min(from.y, to.y)} - w),
            bound(std::int64_t{std::max(from.x, to.x)} + w + 1),
            bound(std::int64_t{std::max(from.y, to.y)} + w + 1)};
}

History::History(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

void History::beginStep() {
    if (open_)
        return;
    open_ = true;
    lost_ = false;
    if (++generation_ == 0) {
        // The stamps wrapped round: none may look saved by this step.
        std::fill(savedIn_.begin(), savedIn_.end(), 0);
        generation_ = 1;
    }
}

bool History::matches(const graphics::Bitmap& picture) const {
    return Geometry{picture.width(), picture.height(), picture.bitsPerPixel()} == geometry_;
}

bool History::adopt(const graphics::Bitmap& picture) {
    // Saved bytes of another geometry cannot be written into this picture; and
    // once part of the open step is lost, undoing the rest would give a
    // picture that never was.
    const bool lost = lost_ || (open_ && !openBatches_.empty());
    const bool open = open_;
    steps_.clear();
    applied_ = 0;
    bytes_ = 0;
    forgetOpenStep();
    open_ = open;
    lost_ = lost;

    geometry_ = {picture.width(), picture.height(), picture.bitsPerPixel()};
    const int bpp = picture.bitsPerPixel();
    rowBytes_ = (static_cast<std::size_t>(picture.width()) * bpp + 7) / 8;
    cellBytes_ = static_cast<std::size_t>(cellSize) * bpp / 8;
    cellsAcross_ = static_cast<std::uint32_t>((picture.width() + cellSize - 1) / cellSize);
    const auto cellsDown = static_cast<std::size_t>((picture.height() + cellSize - 1) / cellSize);
    savedIn_.assign(cellsAcross_ * cellsDown, 0);
    generation_ = 1;
    return !lost_;
}

History::Span History::span(const Piece& piece) const {
    const std::size_t left = piece.firstCell * cellBytes_;
    const int top = static_cast<int>(piece.cellRow) * cellSize;
    return {left, std::min(left + piece.cellCount * cellBytes_, rowBytes_), top,
            std::min(top + cellSize, geometry_.height)};
}

void History::save(const graphics::Bitmap& picture, std::uint32_t cellRow, std::uint32_t firstCell,
                   std::uint32_t cellCount) {
    Piece piece{cellRow, firstCell, cellCount, false, openBytes_.size(), 0, 0};
    const Span s = span(piece);
    piece.beforeStride = s.width();
    openBytes_.reserveMore(s.size());
    addToBatch(false, openPieces_.size(), 1);
    openPieces_.push_back(piece);
    std::uint8_t* out = openBytes_.data() + openBytes_.size();
    const std::size_t width = s.width();
    // The rows lie a picture's row apart, each likely out of the nearest
    // caches: asked for all at once, they arrive together.
    prefetchRows(picture, s);
    for (int y = s.top; y < s.bottom; ++y, out += width)
        std::memcpy(out, picture.row(y) + s.left, width);
    openBytes_.grow(s.size());
    std::fill_n(savedIn_.begin() + cellRow * cellsAcross_ + firstCell, cellCount, generation_);
}

void History::prefetchRows(const graphics::Bitmap& picture, const Span& s) {
    for (int y = s.top; y < s.bottom; ++y) {
        const std::uint8_t* row = picture.row(y);
        for (std::size_t x = s.left; x < s.right; x += 64)
            __builtin_prefetch(row + x);
        // The last cache line, when the span starts part-way into one.
        __builtin_prefetch(row + s.right - 1);
    }
}

bool History::recording(const graphics::Bitmap& picture) {
    beginStep();
    return !lost_ && (matches(picture) || adopt(picture));
}

void History::addToBatch(bool pixels, std::size_t first, std::size_t count) {
    if (!openBatches_.empty() && openBatches_.back().pixels == pixels)
        openBatches_.back().count += count;
    else
        openBatches_.push_back({pixels, first, count});
}

void History::saveCells(const graphics::Bitmap& picture, std::uint32_t row, int left, int right) {
    const auto first = static_cast<std::uint32_t>(std::max(left, 0) / cellSize);
    const auto end =
        static_cast<std::uint32_t>((std::min(right, geometry_.width) - 1) / cellSize) + 1;
    const std::uint8_t* stamps = savedIn_.data() + row * cellsAcross_;
    // Each run of cells not yet saved becomes one piece.
    for (std::uint32_t cell = first; cell < end;) {
        if (stamps[cell] == generation_) {
            ++cell;
            continue;
        }
        std::uint32_t runEnd = cell + 1;
        while (runEnd < end && stamps[runEnd] != generation_)
            ++runEnd;
        save(picture, row, cell, runEnd - cell);
        cell = runEnd;
    }
}

void History::aboutToChange(const graphics::Bitmap& picture, const graphics::Rect& area) {
    if (!recording(picture))
        return;
    const graphics::Rect r = area.intersected({0, 0, geometry_.width, geometry_.height});
    if (r.empty())
        return;
    openArea_ = openArea_.united(r);
    saveRectangle(picture, r);
}

void History::saveRectangle(const graphics::Bitmap& picture, const graphics::Rect& r) {
    try {
        for (int row = r.top / cellSize; row <= (r.bottom - 1) / cellSize; ++row)
            saveCells(picture, static_cast<std::uint32_t>(row), r.left, r.right);
    } catch (const std::bad_alloc&) {
        loseOpenStep();
    }
}

void History::aboutToDrawWideLine(const graphics::Bitmap& picture, graphics::Point from,
                                  graphics::Point to, int penWidth) {
    if (!recording(picture))
        return;
    const graphics::Rect r =
        lineArea(from, to, penWidth).intersected({0, 0, geometry_.width, geometry_.height});
    if (r.empty())
        return;
    openArea_ = openArea_.united(r);
    const std::int64_t dx = std::int64_t{to.x} - from.x, dy = std::int64_t{to.y} - from.y;
    if (std::abs(dx) <= cellSize || std::abs(dy) <= cellSize) {
        // A line short along either side fills most of its rectangle's cells anyway.
        saveRectangle(picture, r);
        return;
    }
    // The centre of a pixel of the line lies within half the width of a point
    // of the segment (moved by half a pixel for odd widths), so the pixels of
    // a row of cells lie beside the part of the segment that comes within
    // that reach, and half a pixel, of its rows. A slanting line then saves a
    // band of cells along it instead of its whole bounding rectangle.
    const double reach = penWidth / 2 + 1;
    const double ax = from.x, ay = from.y;
    const double perRow = 1.0 / static_cast<double>(dy);
    try {
        for (int row = r.top / cellSize; row <= (r.bottom - 1) / cellSize; ++row) {
            const double top = row * cellSize - reach, bottom = (row + 1) * cellSize + reach;
            const double ta = (top - ay) * perRow, tb = (bottom - ay) * perRow;
            const double t0 = std::max(0.0, std::min(ta, tb));
            const double t1 = std::min(1.0, std::max(ta, tb));
            if (t0 > t1)
                continue;
            const double x0 = ax + t0 * static_cast<double>(dx),
                         x1 = ax + t1 * static_cast<double>(dx);
            const double left = std::max(std::min(x0, x1) - reach, static_cast<double>(r.left));
            const double right =
                std::min(std::max(x0, x1) + reach + 1, static_cast<double>(r.right));
            if (left < right)
                saveCells(picture, static_cast<std::uint32_t>(row), static_cast<int>(left),
                          static_cast<int>(std::ceil(right)));
        }
    } catch (const std::bad_alloc&) {
        loseOpenStep();
    }
}

void History::loseOpenStep() {
    // Without the old pixels this step cannot be undone, and the older steps
    // no longer lead to the picture as it will be.
    clear();
    open_ = true;
    lost_ = true;
}

graphics::Rect History::drawLine(graphics::Bitmap& picture, graphics::Canvas& canvas,
                                 graphics::Point to) {
    const graphics::Point from = canvas.penPos();
    if (canvas.pen.width > 1) {
        aboutToDrawWideLine(picture, from, to, canvas.pen.width);
        return canvas.lineTo(to);
    }
    if (!recording(picture))
        return canvas.lineTo(to);
    try {
        openPixels_.reserveMore(canvas.thinLineMostPixels(to));
    } catch (const std::bad_alloc&) {
        loseOpenStep();
        return canvas.lineTo(to);
    }
    const std::size_t first = openPixels_.size();
    PixelWrite* out = openPixels_.data() + first;
    const graphics::Rect drawn = canvas.thinLineTo(to, out);
    const auto written = static_cast<std::size_t>(out - (openPixels_.data() + first));
    openPixels_.grow(written);
    openArea_ = openArea_.united(drawn);
    if (written > 0) {
        try {
            addToBatch(true, first, written);
        } catch (const std::bad_alloc&) {
            loseOpenStep();
        }
    }
    return drawn;
}

namespace {

// The first byte of [from, to) where a and b differ, or to. Most rows of a
// piece differ in a few cells or in none, and memcmp() finds that out fastest.
std::size_t firstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                            std::size_t to) {
    if (from >= to || std::memcmp(a + from, b + from, to - from) == 0)
        return to;
    for (; from + 8 <= to; from += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + from, 8);
        std::memcpy(&y, b + from, 8);
        if (x != y)
            break;
    }
    while (from < to && a[from] == b[from])
        ++from;
    return from;
}

// One past the last byte of [from, to) where a and b differ, or from.
std::size_t endOfDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                            std::size_t to) {
    if (from >= to || std::memcmp(a + from, b + from, to - from) == 0)
        return from;
    for (; to >= from + 8; to -= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + to - 8, 8);
        std::memcpy(&y, b + to - 8, 8);
        if (x != y)
            break;
    }
    while (to > from && a[to - 1] == b[to - 1])
        --to;
    return to;
}

} // namespace

History::ChangedCells History::changedCells(const graphics::Bitmap& picture,
                                            const Piece& saved) const {
    const Span s = span(saved);
    prefetchRows(picture, s);
    const std::size_t width = s.width();
    const std::uint8_t* before = openBytes_.data() + saved.before;
    // The changed bytes seen so far, [first, end); each further row needs
    // looking at only outside them.
    std::size_t first = width, end = 0;
    for (int y = s.top; y < s.bottom && (first > 0 || end < width); ++y, before += width) {
        const std::uint8_t* now = picture.row(y) + s.left;
        if (first >= end) {
            first = firstDifference(before, now, 0, width);
            end = first < width ? endOfDifference(before, now, first, width) : 0;
            continue;
        }
        first = firstDifference(before, now, 0, first);
        end = endOfDifference(before, now, end, width);
    }
    if (first >= end)
        return {};
    return {saved.firstCell + static_cast<std::uint32_t>(first / cellBytes_),
            saved.firstCell + static_cast<std::uint32_t>((end - 1) / cellBytes_)};
}

History::Step History::keepChangedCells(const graphics::Bitmap& picture) {
    // First the cells each piece changed, so the step's blocks are made to measure.
    Step step;
    std::vector<const Piece*> sources;
    std::size_t beforeSize = 0, afterSize = 0;
    graphics::Rect changedCellsArea;
    for (const Piece& saved : openPieces_) {
        const ChangedCells changed = changedCells(picture, saved);
        if (!changed.any())
            continue;
        Piece kept{saved.cellRow, changed.first, changed.last - changed.first + 1, false, 0, 0,
                   afterSize};
        const Span s = span(kept);
        kept.rowsAlike = rowsAlike(picture, s);
        beforeSize += s.size();
        afterSize += kept.rowsAlike ? s.width() : s.size();
        changedCellsArea = changedCellsArea.united(
            graphics::Rect{static_cast<int>(kept.firstCell) * cellSize, s.top,
                           static_cast<int>(kept.firstCell + kept.cellCount) * cellSize, s.bottom});
        step.pieces.push_back(kept);
        sources.push_back(&saved);
    }
    if (step.pieces.empty())
        return step;
    step.after = std::make_unique_for_overwrite<std::uint8_t[]>(afterSize);
    for (std::size_t i = 0; i < step.pieces.size(); ++i) {
        Piece& kept = step.pieces[i];
        const Span s = span(kept);
        if (kept.rowsAlike)
            std::memcpy(step.after.get() + kept.after, picture.row(s.top) + s.left, s.width());
    }
    // When most of the room holds changed cells, as after a stroke, the step
    // keeps the old bytes where they are and the next step gets new room;
    // else they are copied, so a Clear of a little drawing keeps little.
    std::size_t beforeHeld = beforeSize;
    if (beforeSize * 4 >= openBytes_.capacity() * 3) {
        beforeHeld = openBytes_.capacity();
        step.before = openBytes_.handOver();
        for (std::size_t i = 0; i < step.pieces.size(); ++i) {
            Piece& kept = step.pieces[i];
            const Piece& saved = *sources[i];
            kept.before = saved.before + (kept.firstCell - saved.firstCell) * cellBytes_;
            kept.beforeStride = saved.beforeStride;
        }
    } else {
        step.before = std::make_unique_for_overwrite<std::uint8_t[]>(beforeSize);
        std::size_t offset = 0;
        for (std::size_t i = 0; i < step.pieces.size(); ++i) {
            Piece& kept = step.pieces[i];
            const Piece& saved = *sources[i];
            const Span s = span(kept);
            kept.before = offset;
            kept.beforeStride = s.width();
            const std::uint8_t* in =
                openBytes_.data() + saved.before + (kept.firstCell - saved.firstCell) * cellBytes_;
            std::uint8_t* out = step.before.get() + offset;
            for (int y = s.top; y < s.bottom; ++y, in += saved.beforeStride, out += s.width())
                std::memcpy(out, in, s.width());
            offset += s.size();
        }
    }
    step.batches.push_back({false, 0, step.pieces.size()});
    step.area = openArea_.intersected(changedCellsArea);
    step.bytes = beforeHeld + afterSize + step.pieces.capacity() * sizeof(Piece);
    return step;
}

bool History::rowsAlike(const graphics::Bitmap& picture, const Span& s) const {
    const std::uint8_t* first = picture.row(s.top) + s.left;
    for (int y = s.top + 1; y < s.bottom; ++y)
        if (std::memcmp(first, picture.row(y) + s.left, s.width()) != 0)
            return false;
    return true;
}

namespace {

// Whether pixel x of two rows in the same format holds the same value.
bool samePixel(const std::uint8_t* a, const std::uint8_t* b, std::size_t x, int bitsPerPixel) {
    if (bitsPerPixel >= 8) {
        const std::size_t bytes = static_cast<std::size_t>(bitsPerPixel) / 8;
        return std::memcmp(a + x * bytes, b + x * bytes, bytes) == 0;
    }
    const std::size_t bit = x * static_cast<std::size_t>(bitsPerPixel);
    const unsigned shift = 8 - bitsPerPixel - bit % 8;
    const unsigned mask = ((1u << bitsPerPixel) - 1) << shift;
    return ((a[bit / 8] ^ b[bit / 8]) & mask) == 0;
}

} // namespace

bool History::anyChanged(const graphics::Bitmap& picture) {
    const auto width = static_cast<std::uint32_t>(geometry_.width);
    const auto now = [&](std::uint32_t index) {
        return picture.rawPixel(static_cast<int>(index % width), static_cast<int>(index / width));
    };
    // The first record of a step is the earliest of its pixels, and a stroke
    // has almost always changed the pixel it began on.
    const Batch& first = openBatches_.front();
    if (first.pixels ? now(openPixels_[first.first].index) != openPixels_[first.first].raw
                     : changedCells(picture, openPieces_[first.first]).any())
        return true;
    // Else a pixel changed when it differs from the value of its earliest
    // record; the later ones of the same pixel hold values of the step itself.
    seen_.assign((static_cast<std::size_t>(width) * geometry_.height + 63) / 64, 0);
    const auto firstTime = [&](std::uint32_t index) {
        std::uint64_t& word = seen_[index / 64];
        const std::uint64_t bit = std::uint64_t{1} << (index % 64);
        const bool earliest = (word & bit) == 0;
        word |= bit;
        return earliest;
    };
    for (const Batch& batch : openBatches_) {
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            if (batch.pixels) {
                const PixelWrite& write = openPixels_[i];
                if (firstTime(write.index) && now(write.index) != write.raw)
                    return true;
                continue;
            }
            const Piece& saved = openPieces_[i];
            const Span s = span(saved);
            const std::uint8_t* before = openBytes_.data() + saved.before;
            const auto left = static_cast<std::uint32_t>(saved.firstCell) * cellSize;
            const auto right = std::min(left + saved.cellCount * cellSize, width);
            for (int y = s.top; y < s.bottom; ++y, before += s.width())
                for (std::uint32_t x = left; x < right; ++x)
                    if (firstTime(static_cast<std::uint32_t>(y) * width + x) &&
                        !samePixel(before, picture.row(y) + s.left, x - left,
                                   geometry_.bitsPerPixel))
                        return true;
        }
    }
    return false;
}

History::Step History::keepAll(const graphics::Bitmap& picture) {
    Step step;
    if (!anyChanged(picture))
        return step;
    step.batches = openBatches_;
    // Like the cells: a nearly full buffer of pixel writes goes to the step
    // as it is, one with much room to spare is copied.
    const std::size_t pixels = openPixels_.size(), cellBytes = openBytes_.size();
    std::size_t pixelsHeld = pixels;
    step.pixelsAfter = std::make_unique_for_overwrite<std::uint32_t[]>(pixels);
    if (pixels * 4 >= openPixels_.capacity() * 3) {
        pixelsHeld = openPixels_.capacity();
        step.pixels = openPixels_.handOver();
    } else {
        step.pixels = std::make_unique_for_overwrite<PixelWrite[]>(pixels);
        std::copy_n(openPixels_.data(), pixels, step.pixels.get());
    }
    step.pieces = openPieces_;
    step.before = std::make_unique_for_overwrite<std::uint8_t[]>(cellBytes);
    std::copy_n(openBytes_.data(), cellBytes, step.before.get());
    step.after = std::make_unique_for_overwrite<std::uint8_t[]>(cellBytes);
    for (Piece& piece : step.pieces)
        piece.after = piece.before;
    step.area = openArea_;
    step.bytes = pixelsHeld * sizeof(PixelWrite) + pixels * sizeof(std::uint32_t) +
                 step.pieces.capacity() * sizeof(Piece) + 2 * cellBytes +
                 step.batches.capacity() * sizeof(Batch);
    return step;
}

void History::endStep(const graphics::Bitmap& picture) {
    if (!open_)
        return;
    const bool recorded = !lost_ && !openBatches_.empty();
    const bool fits = matches(picture);
    Step step;
    try {
        if (recorded && fits)
            step = openBatches_.size() == 1 && !openBatches_.front().pixels
                       ? keepChangedCells(picture)
                       : keepAll(picture);
    } catch (const std::bad_alloc&) {
        clear(); // the older steps no longer lead to the picture as it is
        return;
    }
    forgetOpenStep();
    if (!recorded)
        return;
    if (!fits) {
        adopt(picture); // what was saved no longer fits the picture
        return;
    }
    if (step.batches.empty())
        return;
    dropRedoSteps();
    bytes_ += step.bytes;
    steps_.push_back(std::move(step));
    applied_ = steps_.size();
    dropOldestBeyondBounds();
}

void History::dropRedoSteps() {
    while (steps_.size() > applied_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
}

void History::dropOldestBeyondBounds() {
    while (!steps_.empty() &&
           (steps_.size() > maxSteps_ || (bytes_ > maxBytes_ && steps_.size() > 1))) {
        bytes_ -= steps_.front().bytes;
        steps_.pop_front();
        if (applied_ > 0)
            --applied_;
    }
}

void History::takeAfter(const graphics::Bitmap& picture, Step& step, const Batch& batch) const {
    if (batch.pixels) {
        const auto width = static_cast<std::uint32_t>(geometry_.width);
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            const std::uint32_t index = step.pixels[i].index;
            step.pixelsAfter[i] =
                picture.rawPixel(static_cast<int>(index % width), static_cast<int>(index / width));
        }
        return;
    }
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
        const Piece& piece = step.pieces[i];
        if (piece.rowsAlike)
            continue;
        const Span s = span(piece);
        std::uint8_t* out = step.after.get() + piece.after;
        for (int y = s.top; y < s.bottom; ++y, out += s.width())
            std::memcpy(out, picture.row(y) + s.left, s.width());
    }
}

void History::write(graphics::Bitmap& picture, const Step& step, const Batch& batch,
                    bool before) const {
    if (batch.pixels) {
        const auto width = static_cast<std::uint32_t>(geometry_.width);
        const auto set = [&](std::size_t i) {
            const std::uint32_t index = step.pixels[i].index;
            picture.setRawPixel(static_cast<int>(index % width), static_cast<int>(index / width),
                                before ? step.pixels[i].raw : step.pixelsAfter[i]);
        };
        // Back to the earliest value, or on to the latest.
        if (before)
            for (std::size_t i = batch.first + batch.count; i-- > batch.first;)
                set(i);
        else
            for (std::size_t i = batch.first; i < batch.first + batch.count; ++i)
                set(i);
        return;
    }
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
        const Piece& piece = step.pieces[i];
        const Span s = span(piece);
        const std::uint8_t* in =
            before ? step.before.get() + piece.before : step.after.get() + piece.after;
        // The one row of alike rows stands for every row.
        const std::size_t rowStep = before ? piece.beforeStride : piece.rowsAlike ? 0 : s.width();
        for (int y = s.top; y < s.bottom; ++y, in += rowStep)
            std::memcpy(picture.row(y) + s.left, in, s.width());
    }
}

bool History::readyToTravel(const graphics::Bitmap& picture, bool back) {
    endStep(picture);
    if (!(back ? canUndo() : canRedo()))
        return false;
    if (!matches(picture)) {
        clear();
        return false;
    }
    return true;
}

graphics::Rect History::undo(graphics::Bitmap& picture) {
    if (!readyToTravel(picture, true))
        return {};
    picture.markChanged();
    Step& step = steps_[--applied_];
    for (auto batch = step.batches.rbegin(); batch != step.batches.rend(); ++batch) {
        if (!step.afterTaken)
            takeAfter(picture, step, *batch);
        write(picture, step, *batch, true);
    }
    step.afterTaken = true;
    return step.area;
}

graphics::Rect History::redo(graphics::Bitmap& picture) {
    if (!readyToTravel(picture, false))
        return {};
    picture.markChanged();
    const Step& step = steps_[applied_++];
    for (const Batch& batch : step.batches)
        write(picture, step, batch, false);
    return step.area;
}

void History::forgetOpenStep() {
    openBatches_.clear();
    openPixels_.clear();
    openPieces_.clear();
    openBytes_.clear();
    openArea_ = {};
    open_ = false;
    lost_ = false;
}

void History::clear() {
    steps_.clear();
    applied_ = 0;
    bytes_ = 0;
    forgetOpenStep();
}

} // namespace painting
