#include "painting/history.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace painting {

toolkit::Rect lineArea(toolkit::Point from, toolkit::Point to, int penWidth) {
    // In 64 bits and saturated, so points far off the picture cannot overflow.
    const std::int64_t w = std::max(penWidth, 1);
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

bool History::matches(const toolkit::Bitmap& picture) const {
    return Geometry{picture.width(), picture.height(), picture.bitsPerPixel()} == geometry_;
}

bool History::adopt(const toolkit::Bitmap& picture) {
    // Saved bytes of another geometry cannot be written into this picture; and
    // once part of the open step is lost, undoing the rest would give a
    // picture that never was.
    const bool openStepLost = open_ && !openStep_.tiles.empty();
    steps_.clear();
    applied_ = 0;
    bytes_ = 0;
    openStep_ = {};
    lost_ = lost_ || openStepLost;

    geometry_ = {picture.width(), picture.height(), picture.bitsPerPixel()};
    const int bpp = picture.bitsPerPixel();
    rowBytes_ = (static_cast<std::size_t>(picture.width()) * bpp + 7) / 8;
    // 64 pixels always end on a byte boundary, whatever the depth.
    tileWidth_ = static_cast<std::size_t>(tileSize) * bpp / 8;
    tilesAcross_ = (picture.width() + tileSize - 1) / tileSize;
    const int tilesDown = (picture.height() + tileSize - 1) / tileSize;
    savedIn_.assign(static_cast<std::size_t>(tilesAcross_) * tilesDown, 0);
    generation_ = 1;
    return !lost_;
}

History::TileBytes History::tileBytes(std::uint32_t tile) const {
    const auto across = static_cast<std::uint32_t>(tilesAcross_);
    const std::size_t left = (tile % across) * tileWidth_;
    const int top = static_cast<int>(tile / across) * tileSize;
    return {left, std::min(left + tileWidth_, rowBytes_), top,
            std::min(top + tileSize, geometry_.height)};
}

toolkit::Rect History::tilePixels(std::uint32_t tile) const {
    const auto across = static_cast<std::uint32_t>(tilesAcross_);
    const int left = static_cast<int>(tile % across) * tileSize;
    const int top = static_cast<int>(tile / across) * tileSize;
    return toolkit::Rect::ofSize(left, top, tileSize, tileSize)
        .intersected({0, 0, geometry_.width, geometry_.height});
}

void History::save(const toolkit::Bitmap& picture, std::uint32_t tile) {
    const TileBytes b = tileBytes(tile);
    SavedTile saved{tile, std::make_unique_for_overwrite<std::uint8_t[]>(b.size()), nullptr};
    const std::size_t width = b.right - b.left;
    std::uint8_t* out = saved.before.get();
    for (int y = b.top; y < b.bottom; ++y, out += width)
        std::memcpy(out, picture.row(y) + b.left, width);
    openStep_.tiles.push_back(std::move(saved));
    savedIn_[tile] = generation_;
}

void History::aboutToChange(const toolkit::Bitmap& picture, const toolkit::Rect& area) {
    beginStep();
    if (lost_ || (!matches(picture) && !adopt(picture)))
        return;
    const toolkit::Rect r = area.intersected({0, 0, geometry_.width, geometry_.height});
    if (r.empty())
        return;
    openStep_.area = openStep_.area.united(r);
    try {
        for (int ty = r.top / tileSize; ty <= (r.bottom - 1) / tileSize; ++ty)
            for (int tx = r.left / tileSize; tx <= (r.right - 1) / tileSize; ++tx) {
                const auto tile = static_cast<std::uint32_t>(ty * tilesAcross_ + tx);
                if (savedIn_[tile] != generation_)
                    save(picture, tile);
            }
    } catch (const std::bad_alloc&) {
        // Without the old pixels this step cannot be undone, and the older
        // steps no longer lead to the picture as it will be.
        clear();
        open_ = true;
        lost_ = true;
    }
}

bool History::changed(const toolkit::Bitmap& picture, const SavedTile& tile) const {
    const TileBytes b = tileBytes(tile.index);
    const std::size_t width = b.right - b.left;
    const std::uint8_t* before = tile.before.get();
    for (int y = b.top; y < b.bottom; ++y, before += width)
        if (std::memcmp(before, picture.row(y) + b.left, width) != 0)
            return true;
    return false;
}

std::size_t History::prepareAfter(const toolkit::Bitmap& picture, SavedTile& tile) const {
    const TileBytes b = tileBytes(tile.index);
    const std::size_t width = b.right - b.left;
    const std::uint8_t* first = picture.row(b.top) + b.left;
    int y = b.top + 1;
    while (y < b.bottom && std::memcmp(first, picture.row(y) + b.left, width) == 0)
        ++y;
    tile.rowsAlike = y == b.bottom;
    if (tile.rowsAlike) {
        tile.after = std::make_unique_for_overwrite<std::uint8_t[]>(width);
        std::memcpy(tile.after.get(), first, width);
        return b.size() + width;
    }
    // Filled at the first undo, when the picture still holds these bytes.
    tile.after = std::make_unique_for_overwrite<std::uint8_t[]>(b.size());
    return 2 * b.size();
}

void History::takeAfter(const toolkit::Bitmap& picture, Step& step) const {
    for (SavedTile& tile : step.tiles) {
        if (tile.rowsAlike)
            continue;
        const TileBytes b = tileBytes(tile.index);
        const std::size_t width = b.right - b.left;
        std::uint8_t* out = tile.after.get();
        for (int y = b.top; y < b.bottom; ++y, out += width)
            std::memcpy(out, picture.row(y) + b.left, width);
    }
    step.afterTaken = true;
}

void History::endStep(const toolkit::Bitmap& picture) {
    if (!open_)
        return;
    open_ = false;
    Step step = std::move(openStep_);
    openStep_ = {};
    if (lost_) {
        lost_ = false;
        return;
    }
    if (step.tiles.empty())
        return;
    if (!matches(picture)) {
        adopt(picture); // what was saved no longer fits the picture
        return;
    }
    std::erase_if(step.tiles, [&](const SavedTile& tile) { return !changed(picture, tile); });
    if (step.tiles.empty())
        return;
    toolkit::Rect changedTiles;
    try {
        for (SavedTile& tile : step.tiles) {
            changedTiles = changedTiles.united(tilePixels(tile.index));
            step.bytes += prepareAfter(picture, tile);
        }
        step.area = step.area.intersected(changedTiles);
        step.bytes += step.tiles.capacity() * sizeof(SavedTile);
        dropRedoSteps();
        bytes_ += step.bytes;
        steps_.push_back(std::move(step));
        applied_ = steps_.size();
    } catch (const std::bad_alloc&) {
        clear(); // the older steps no longer lead to the picture as it is
        return;
    }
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

void History::write(toolkit::Bitmap& picture, const Step& step, bool before) const {
    // The bytes a picture was read from no longer match it after this.
    if (picture.hasEncodedSource())
        picture.setEncodedSource({});
    for (const SavedTile& tile : step.tiles) {
        const TileBytes b = tileBytes(tile.index);
        const std::size_t width = b.right - b.left;
        const std::uint8_t* in = before ? tile.before.get() : tile.after.get();
        // The one row of alike rows stands for every row.
        const std::size_t rowStep = !before && tile.rowsAlike ? 0 : width;
        for (int y = b.top; y < b.bottom; ++y, in += rowStep)
            std::memcpy(picture.row(y) + b.left, in, width);
    }
}

bool History::readyToTravel(const toolkit::Bitmap& picture, bool back) {
    endStep(picture);
    if (!(back ? canUndo() : canRedo()))
        return false;
    if (!matches(picture)) {
        clear();
        return false;
    }
    return true;
}

toolkit::Rect History::undo(toolkit::Bitmap& picture) {
    if (!readyToTravel(picture, true))
        return {};
    Step& step = steps_[--applied_];
    if (!step.afterTaken)
        takeAfter(picture, step);
    write(picture, step, true);
    return step.area;
}

toolkit::Rect History::redo(toolkit::Bitmap& picture) {
    if (!readyToTravel(picture, false))
        return {};
    const Step& step = steps_[applied_++];
    write(picture, step, false);
    return step.area;
}

void History::forgetOpenStep() {
    openStep_ = {};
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
