// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "painting/history.h"

#include "graphics/thin_line.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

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

namespace {

void swapBytes(std::uint8_t* a, std::uint8_t* b, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        std::uint8_t x[16], y[16];
        std::memcpy(x, a + i, 16);
        std::memcpy(y, b + i, 16);
        std::memcpy(a + i, y, 16);
        std::memcpy(b + i, x, 16);
    }
    for (; i < count; ++i)
        std::swap(a[i], b[i]);
}

// The rows of a cell in the order they are compared: the middle one first,
// then those at the quarters, and so on, since a line through a cell most
// likely crosses its middle, and a change found ends the comparison.
constexpr auto rowOrder = [] {
    std::array<std::uint8_t, History::cellSize> order{};
    for (unsigned i = 0; i < order.size(); ++i)
        for (unsigned bit = 1, mirrored = order.size() / 2; bit < order.size();
             bit <<= 1, mirrored >>= 1)
            if (i & bit)
                order[i] = static_cast<std::uint8_t>(order[i] | mirrored);
    for (std::uint8_t& row : order)
        row ^= History::cellSize / 2;
    return order;
}();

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

std::size_t pixelBytes(const graphics::Bitmap& picture) {
    return picture.stride() * static_cast<std::size_t>(picture.height()) +
           picture.palette().size() * sizeof(graphics::Rgb);
}

} // namespace

History::History(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

template <class Operation> auto History::guarded(Operation&& operation) {
    using Result = std::invoke_result_t<Operation>;
    constexpr bool givesNothing = std::is_void_v<Result>;
    std::conditional_t<givesNothing, bool, Result> result{};
    try {
        if constexpr (givesNothing)
            operation();
        else
            result = operation();
    } catch (const std::bad_alloc&) {
        loseOpenStep();
    }
    if (canUndo() != toldCanUndo_ || canRedo() != toldCanRedo_) {
        toldCanUndo_ = canUndo();
        toldCanRedo_ = canRedo();
        if (onUndoRedoChanged)
            onUndoRedoChanged();
    }
    if constexpr (!givesNothing)
        return result;
}

template <class OnCells, class OnPixel>
void History::forEachRecord(Step& step, Order order, OnCells&& onCells, OnPixel&& onPixel) {
    const bool newestFirst = order == Order::newestFirst;
    const std::size_t records = step.records.size();
    for (std::size_t r = 0; r < records; ++r) {
        const Record& record = step.records[newestFirst ? records - 1 - r : r];
        if (record.kind == Kind::cells) {
            onCells(record);
            continue;
        }
        PixelWrite* writes = pixelsOf(step, record);
        for (std::size_t i = 0; i < record.count; ++i)
            onPixel(writes[newestFirst ? record.count - 1 - i : i]);
    }
}

History::PixelWrite* History::pixelsOf(Step& step, const Record& record) {
    return reinterpret_cast<PixelWrite*>(bytesOf(step, record));
}

std::uint8_t* History::bytesOf(Step& step, const Record& record) {
    return step.pages[record.page].data() + record.offset;
}

void History::loseOpenStep() {
    // Without the old pixels the open step cannot be undone, and the older
    // steps no longer lead to the picture as it will be. A step that was
    // closing stays closed.
    const bool open = open_;
    forgetAll();
    spare_ = std::vector<Page>();
    open_ = open;
    lost_ = open;
}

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

bool History::takeGeometry(const graphics::Bitmap& picture) {
    // Saved bytes of another geometry cannot be written into this picture; and
    // once part of the open step is lost, undoing the rest would give a
    // picture that never was.
    const bool lost = lost_ || (open_ && !openStep_.records.empty());
    const bool open = open_;
    forgetAll();
    open_ = open;
    lost_ = lost;
    adoptGeometry(picture);
    return !lost_;
}

void History::adoptGeometry(const graphics::Bitmap& picture) {
    geometry_ = {picture.width(), picture.height(), picture.bitsPerPixel()};
    const int bpp = picture.bitsPerPixel();
    rowBytes_ = (static_cast<std::size_t>(picture.width()) * bpp + 7) / 8;
    cellBytes_ = static_cast<std::size_t>(cellSize) * bpp / 8;
    cellsAcross_ = static_cast<std::uint32_t>((picture.width() + cellSize - 1) / cellSize);
    const auto cellsDown = static_cast<std::size_t>((picture.height() + cellSize - 1) / cellSize);
    savedIn_.assign(cellsAcross_ * cellsDown, 0);
    generation_ = 1;
    // Pages hold a whole row of cells, which a Clear fills them with, and
    // the pixels of the longest thin line; at least 64 KiB, so that a stroke
    // takes few of them.
    const std::size_t thinLine =
        (static_cast<std::size_t>(picture.width()) + picture.height() + 1) * sizeof(PixelWrite);
    pageBytes_ =
        std::max({std::size_t{64} << 10, rowBytes_ * cellSize, thinLine + alignof(PixelWrite)});
    if (!spare_.empty() && spare_.front().bytes() != pageBytes_)
        spare_.clear();
}

bool History::recording(const graphics::Bitmap& picture) {
    beginStep();
    return !lost_ && (matches(picture) || takeGeometry(picture));
}

History::Span History::span(std::uint32_t firstCell, std::uint32_t count) const {
    const std::size_t left = firstCell % cellsAcross_ * cellBytes_;
    const int top = static_cast<int>(firstCell / cellsAcross_) * cellSize;
    return {left, std::min(left + count * cellBytes_, rowBytes_), top,
            std::min(top + cellSize, geometry_.height)};
}

graphics::Rect History::cellsRect(std::uint32_t firstCell, std::uint32_t count) const {
    const int left = static_cast<int>(firstCell % cellsAcross_) * cellSize;
    const int top = static_cast<int>(firstCell / cellsAcross_) * cellSize;
    return {left, top, std::min(left + static_cast<int>(count) * cellSize, geometry_.width),
            std::min(top + cellSize, geometry_.height)};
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

History::Record History::roomFor(Kind kind, std::size_t size) {
    auto& pages = openStep_.pages;
    // Pixel records start on a boundary of their own.
    const auto padding = [&] {
        return kind == Kind::pixels
                   ? (alignof(PixelWrite) - pages.back().size() % alignof(PixelWrite)) %
                         alignof(PixelWrite)
                   : 0;
    };
    if (pages.empty() || pages.back().room() < padding() + size)
        pages.push_back(newPage());
    pages.back().grow(padding());
    Record room;
    room.kind = kind;
    room.page = static_cast<std::uint32_t>(pages.size() - 1);
    room.offset = static_cast<std::uint32_t>(pages.back().size());
    return room;
}

void History::save(const graphics::Bitmap& picture, std::uint32_t firstCell, std::uint32_t count) {
    const Span s = span(firstCell, count);
    Record saved = roomFor(Kind::cells, s.size());
    saved.firstCell = firstCell;
    saved.count = count;
    // The rows lie a picture's row apart, each likely out of the nearest
    // caches: asked for all at once, they arrive together.
    prefetchRows(picture, s);
    std::uint8_t* out = bytesOf(openStep_, saved);
    for (int y = s.top; y < s.bottom; ++y, out += s.width())
        std::memcpy(out, picture.row(y) + s.left, s.width());
    openStep_.pages.back().grow(s.size());
    openStep_.records.push_back(saved);
    std::fill_n(savedIn_.begin() + firstCell, count, generation_);
}

void History::saveCells(const graphics::Bitmap& picture, std::uint32_t row, int left, int right) {
    const auto first = static_cast<std::uint32_t>(std::max(left, 0) / cellSize);
    const auto end =
        static_cast<std::uint32_t>((std::min(right, geometry_.width) - 1) / cellSize) + 1;
    const std::uint8_t* stamps = savedIn_.data() + row * cellsAcross_;
    // Each run of cells not yet saved is saved together.
    for (std::uint32_t cell = first; cell < end;) {
        if (stamps[cell] == generation_) {
            ++cell;
            continue;
        }
        std::uint32_t runEnd = cell + 1;
        while (runEnd < end && stamps[runEnd] != generation_)
            ++runEnd;
        save(picture, row * cellsAcross_ + cell, runEnd - cell);
        cell = runEnd;
    }
}

void History::saveRectangle(const graphics::Bitmap& picture, const graphics::Rect& r) {
    for (int row = r.top / cellSize; row <= (r.bottom - 1) / cellSize; ++row)
        saveCells(picture, static_cast<std::uint32_t>(row), r.left, r.right);
}

void History::aboutToChange(const graphics::Bitmap& picture, const graphics::Rect& area) {
    guarded([&] {
        if (!recording(picture))
            return;
        const graphics::Rect r = area.intersected({0, 0, geometry_.width, geometry_.height});
        if (r.empty())
            return;
        openStep_.area = openStep_.area.united(r);
        saveRectangle(picture, r);
    });
}

graphics::PixelWrite* History::makeRoomForLine(const graphics::Bitmap& picture,
                                               graphics::Point from, graphics::Point to,
                                               int penWidth) {
    return guarded([&]() -> PixelWrite* {
        if (!recording(picture))
            return nullptr;
        if (penWidth <= 1)
            return roomForThinLine(from, to);
        saveCellsAlongLine(picture, from, to, penWidth);
        return nullptr;
    });
}

History::PixelWrite* History::roomForThinLine(graphics::Point from, graphics::Point to) {
    if (PixelWrite* room = roomLeftForThinLine(from, to))
        return room;
    openStep_.records.push_back(roomFor(Kind::pixels, thinLineBytes(from, to)));
    Page& page = openStep_.pages.back();
    return reinterpret_cast<PixelWrite*>(page.data() + page.size());
}

void History::saveCellsAlongLine(const graphics::Bitmap& picture, graphics::Point from,
                                 graphics::Point to, int penWidth) {
    const graphics::Rect r =
        lineArea(from, to, penWidth).intersected({0, 0, geometry_.width, geometry_.height});
    if (r.empty())
        return;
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
    for (int row = r.top / cellSize; row <= (r.bottom - 1) / cellSize; ++row) {
        const double top = row * cellSize - reach, bottom = (row + 1) * cellSize + reach;
        const double ta = (top - ay) * perRow, tb = (bottom - ay) * perRow;
        const double t0 = std::max(0.0, std::min(ta, tb));
        const double t1 = std::min(1.0, std::max(ta, tb));
        if (t0 > t1)
            continue;
        const double x0 = ax + t0 * static_cast<double>(dx), x1 = ax + t1 * static_cast<double>(dx);
        const double left = std::max(std::min(x0, x1) - reach, static_cast<double>(r.left));
        const double right = std::min(std::max(x0, x1) + reach + 1, static_cast<double>(r.right));
        if (left < right)
            saveCells(picture, static_cast<std::uint32_t>(row), static_cast<int>(left),
                      static_cast<int>(std::ceil(right)));
    }
}

bool History::cellChanged(const graphics::Bitmap& picture, const Record& saved,
                          std::uint32_t cell) {
    const Span run = span(saved.firstCell, saved.count);
    const Span s = span(saved.firstCell + cell, 1);
    const std::uint8_t* before = bytesOf(openStep_, saved) + (s.left - run.left);
    for (const int row : rowOrder)
        if (s.top + row < s.bottom &&
            std::memcmp(before + row * run.width(), picture.row(s.top + row) + s.left, s.width()) !=
                0)
            return true;
    return false;
}

bool History::allRowsSame(const graphics::Bitmap& picture, const Span& s) {
    const std::uint8_t* first = picture.row(s.top) + s.left;
    for (const int row : rowOrder)
        if (s.top + row < s.bottom &&
            std::memcmp(first, picture.row(s.top + row) + s.left, s.width()) != 0)
            return false;
    return true;
}

bool History::keepChangedCells(const graphics::Bitmap& picture) {
    // Each pixel has one record here, so cells whose bytes are the picture's
    // can go: a run is cut down to the cells from its first changed one to its
    // last, or dropped. The kept ones move up to fill the room left, never
    // onto bytes not yet moved.
    Step& step = openStep_;
    graphics::Rect changedArea;
    std::size_t kept = 0;
    std::uint32_t page = 0;
    std::size_t used = 0;
    for (Record saved : step.records) {
        std::uint32_t first = 0, end = saved.count;
        while (first < end && !cellChanged(picture, saved, first))
            ++first;
        while (end > first && !cellChanged(picture, saved, end - 1))
            --end;
        if (first == end)
            continue;
        const Span run = span(saved.firstCell, saved.count);
        const Span s = span(saved.firstCell + first, end - first);
        const std::uint8_t* in = bytesOf(step, saved) + (s.left - run.left);
        if (pageBytes_ - used < s.size()) {
            // The page holds what was moved into it, which may be more than
            // it held before: what it holds is what a cut to size keeps.
            step.pages[page].resize(used);
            ++page;
            used = 0;
        }
        saved.firstCell += first;
        saved.count = end - first;
        saved.page = page;
        saved.offset = static_cast<std::uint32_t>(used);
        saved.sameRowsAfter = allRowsSame(picture, s);
        std::uint8_t* out = bytesOf(step, saved);
        if (out != in || s.width() != run.width())
            for (int y = s.top; y < s.bottom; ++y, in += run.width(), out += s.width())
                std::memmove(out, in, s.width());
        used += s.size();
        changedArea = changedArea.united(cellsRect(saved.firstCell, saved.count));
        step.records[kept++] = saved;
    }
    step.records.resize(kept);
    if (kept == 0)
        return false;
    for (auto unused = step.pages.begin() + page + 1; unused != step.pages.end(); ++unused)
        recycle(std::move(*unused));
    step.pages.erase(step.pages.begin() + page + 1, step.pages.end());
    step.pages.back().resize(used);
    step.area = step.area.intersected(changedArea);
    return true;
}

bool History::anyChanged(const graphics::Bitmap& picture) {
    const auto width = static_cast<std::uint32_t>(geometry_.width);
    const auto now = [&](std::uint32_t index) {
        return picture.rawPixel(static_cast<int>(index % width), static_cast<int>(index / width));
    };
    // The first record of a step is the earliest of its pixels, and a stroke
    // has almost always changed the pixel it began on.
    const Record& first = openStep_.records.front();
    if (first.kind == Kind::cells ? cellChanged(picture, first, 0)
                                  : first.count > 0 && now(pixelsOf(openStep_, first)->index) !=
                                                           pixelsOf(openStep_, first)->raw)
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
    bool changed = false;
    forEachRecord(
        openStep_, Order::oldestFirst,
        [&](const Record& saved) {
            const graphics::Rect r = cellsRect(saved.firstCell, saved.count);
            const Span s = span(saved.firstCell, saved.count);
            const std::uint8_t* before = bytesOf(openStep_, saved);
            for (int y = r.top; y < r.bottom && !changed; ++y, before += s.width())
                for (int x = r.left; x < r.right; ++x)
                    changed |=
                        firstTime(static_cast<std::uint32_t>(y) * width +
                                  static_cast<std::uint32_t>(x)) &&
                        !samePixel(before, picture.row(y) + s.left,
                                   static_cast<std::size_t>(x - r.left), geometry_.bitsPerPixel);
        },
        [&](const PixelWrite& write) {
            changed |= !changed && firstTime(write.index) && now(write.index) != write.raw;
        });
    return changed;
}

void History::closeStep(const graphics::Bitmap& picture) {
    if (!open_)
        return;
    // Closing: should memory run out from here on, no step stays open.
    open_ = false;
    Step& step = openStep_;
    const bool recorded = !lost_ && !step.records.empty();
    const bool anyPixels =
        std::any_of(step.records.begin(), step.records.end(),
                    [](const Record& record) { return record.kind == Kind::pixels; });
    if (recorded && !matches(picture)) {
        takeGeometry(picture); // what was saved no longer fits the picture
    } else if (recorded && (anyPixels ? anyChanged(picture) : keepChangedCells(picture))) {
        // (Records of both kinds may overlap, so a step with pixel records
        // keeps them all.)
        keepStep(closedCopyOfOpenStep());
    }
    forgetOpenStep();
}

History::Step History::closedCopyOfOpenStep() {
    Step& open = openStep_;
    Step closed;
    closed.area = open.area;
    closed.records.assign(open.records.begin(), open.records.end());
    // The first pages, as many as the spare ones have room for, are copied
    // to blocks of their size and stay for the next step. The rest go with
    // the step: a page with much room left, where a long run did not fit,
    // and the last are cut to what they hold.
    const std::size_t copied =
        std::min(open.pages.size(), (spareLimit() - spare_.size() * pageBytes_) / pageBytes_);
    closed.pages.reserve(open.pages.size());
    for (std::size_t i = 0; i < open.pages.size(); ++i) {
        Page& page = open.pages[i];
        if (i < copied) {
            closed.pages.push_back(Page(page.size()));
            std::memcpy(closed.pages.back().data(), page.data(), page.size());
            closed.pages.back().grow(page.size());
            continue;
        }
        if (page.room() > pageBytes_ / 4 || i + 1 == open.pages.size())
            page.cutToSize();
        closed.pages.push_back(std::move(page));
    }
    open.pages.erase(open.pages.begin() + static_cast<std::ptrdiff_t>(copied), open.pages.end());
    closed.bytes = sizeof(Step) + closed.records.capacity() * sizeof(Record) +
                   closed.pages.capacity() * sizeof(Page);
    for (const auto& page : closed.pages)
        closed.bytes += page.bytes();
    return closed;
}

void History::keepStep(Step&& step) {
    dropRedoSteps();
    steps_.push_back(std::move(step));
    bytes_ += steps_.back().bytes;
    applied_ = steps_.size();
    dropOldestBeyondBounds();
}

void History::replaceWhole(graphics::Bitmap& picture, graphics::Bitmap next) {
    guarded([&] {
        closeStep(picture);
        if (!matches(picture))
            takeGeometry(picture); // nothing recorded yet, or for another picture
        Step step;
        step.whole = std::move(next);
        swapWhole(picture, step);
        // Undo and redo swap the two pictures, so the step counts the larger.
        step.bytes = sizeof(Step) + std::max(pixelBytes(picture), pixelBytes(step.whole));
        keepStep(std::move(step));
    });
}

graphics::Rect History::swapWhole(graphics::Bitmap& picture, Step& step) {
    std::swap(picture, step.whole);
    adoptGeometry(picture);
    return {0, 0, picture.width(), picture.height()};
}

void History::endStep(const graphics::Bitmap& picture) {
    guarded([&] { closeStep(picture); });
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

void History::swapCells(graphics::Bitmap& picture, Step& step, const Record& saved,
                        Order order) const {
    const Span s = span(saved.firstCell, saved.count);
    std::uint8_t* bytes = bytesOf(step, saved);
    swapBytes(picture.row(s.top) + s.left, bytes, s.width());
    for (int y = s.top + 1; y < s.bottom; ++y) {
        std::uint8_t* row = picture.row(y) + s.left;
        std::uint8_t* kept = bytes + static_cast<std::size_t>(y - s.top) * s.width();
        if (!saved.sameRowsAfter) {
            swapBytes(row, kept, s.width());
        } else if (order == Order::newestFirst) {
            // Undone: the record's first row, swapped above, stands for all.
            std::memcpy(row, kept, s.width());
        } else {
            std::memcpy(kept, row, s.width());
            std::memcpy(row, picture.row(s.top) + s.left, s.width());
        }
    }
}

void History::swapRecords(graphics::Bitmap& picture, Step& step, Order order) const {
    const auto width = static_cast<std::uint32_t>(geometry_.width);
    forEachRecord(
        step, order, [&](const Record& saved) { swapCells(picture, step, saved, order); },
        [&](PixelWrite& write) {
            const int x = static_cast<int>(write.index % width),
                      y = static_cast<int>(write.index / width);
            const std::uint32_t now = picture.rawPixel(x, y);
            picture.setRawPixel(x, y, write.raw);
            write.raw = now;
        });
}

graphics::Rect History::swapStep(graphics::Bitmap& picture, Order order) {
    closeStep(picture);
    if (!(order == Order::newestFirst ? canUndo() : canRedo()))
        return {};
    if (!matches(picture)) {
        forgetAll();
        return {};
    }
    Step& step = steps_[order == Order::newestFirst ? --applied_ : applied_++];
    // The picture a whole step brings back is exactly as it was, revision too.
    if (!step.whole.isNull())
        return swapWhole(picture, step);
    // Kept file bytes no longer match the picture after this.
    picture.markChanged();
    swapRecords(picture, step, order);
    return step.area;
}

graphics::Rect History::undo(graphics::Bitmap& picture) {
    return guarded([&] { return swapStep(picture, Order::newestFirst); });
}

graphics::Rect History::redo(graphics::Bitmap& picture) {
    return guarded([&] { return swapStep(picture, Order::oldestFirst); });
}

std::size_t History::spareLimit() const {
    return std::max(maxSpareBytes, pageBytes_);
}

Page History::newPage() {
    if (spare_.empty())
        return Page(pageBytes_);
    Page page = std::move(spare_.back());
    spare_.pop_back();
    return page;
}

void History::recycle(Page&& page) {
    if (page.bytes() != pageBytes_ || (spare_.size() + 1) * pageBytes_ > spareLimit())
        return;
    page.resize(0);
    spare_.push_back(std::move(page));
}

void History::forgetOpenStep() {
    // The records' room stays too, for the next step's records.
    openStep_.records.clear();
    for (Page& page : openStep_.pages)
        recycle(std::move(page));
    openStep_.pages.clear();
    openStep_.area = {};
    open_ = false;
    lost_ = false;
}

void History::forgetAll() {
    steps_.clear();
    applied_ = 0;
    bytes_ = 0;
    forgetOpenStep();
}

void History::clear() {
    guarded([&] { forgetAll(); });
}

} // namespace painting
