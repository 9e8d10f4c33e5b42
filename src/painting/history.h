#pragma once

#include "toolkit/bitmap.h"
#include "toolkit/geometry.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace painting {

// The undo and redo steps of one picture. A step (a stroke from press to
// release, or a Clear) keeps the old and the new bytes of only the tiles of
// 64 x 64 pixels it changed, in the picture's own pixel format, so undo and
// redo give back the exact pixels whatever the depth.
//
// A stroke must stay cheap, so a step copies only the old bytes as it goes.
// The new bytes are the picture's own until the step is first undone, and are
// copied then; their room is counted from the start. A tile whose rows all
// came out alike (as a Clear leaves them) keeps one row as its new bytes.
//
// Every change must be announced with aboutToChange() before the pixels
// change; the history then always matches the picture. Bounded: at most
// maxSteps steps and maxBytes bytes of kept pixels, the oldest dropped first.
// The newest step is kept even when it alone is larger than maxBytes, so the
// last Clear of even the largest picture can be undone.
class History {
public:
    static constexpr std::size_t defaultMaxSteps = 100;
    static constexpr std::size_t defaultMaxBytes = 64u << 20;
    // Tiles are this many pixels on a side: a stroke touches few of them per
    // motion, and the rows of a tile are long enough to copy at full speed.
    static constexpr int tileSize = 64;

    explicit History(std::size_t maxSteps = defaultMaxSteps,
                     std::size_t maxBytes = defaultMaxBytes);

    // Opens a step. While one is open this does nothing (the step goes on).
    void beginStep();
    // Called before the pixels in `area` (picture coordinates, clipped here)
    // change. Saves each tile the first time the step touches it, so further
    // calls over saved tiles cost a few comparisons. Opens a step if none is
    // open. A picture of another size or depth than the recorded steps drops
    // the history, and the open step is then not recorded.
    void aboutToChange(const toolkit::Bitmap& picture, const toolkit::Rect& area);
    // Closes the step: keeps the tiles that really changed.
    // A step that changed nothing leaves no entry and keeps the redo steps;
    // any other drops them.
    void endStep(const toolkit::Bitmap& picture);

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < steps_.size(); }
    // Puts the pixels back (forward) and returns the rectangle that changed, in
    // picture coordinates; empty when there was nothing to do. An open step is
    // ended first. A picture of another size or depth than the recorded one
    // drops the history and is left alone.
    toolkit::Rect undo(toolkit::Bitmap& picture);
    toolkit::Rect redo(toolkit::Bitmap& picture);

    // Forgets every step, the open one included.
    void clear();

    // Bytes kept by the closed steps (pixels and bookkeeping).
    std::size_t bytes() const { return bytes_; }
    // Closed steps kept, undo and redo ones together.
    std::size_t steps() const { return steps_.size(); }

private:
    struct Geometry {
        int width = 0;
        int height = 0;
        int bitsPerPixel = 0;
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };
    // One tile's bytes before the step and after it.
    struct SavedTile {
        std::uint32_t index;
        std::unique_ptr<std::uint8_t[]> before;
        // The whole tile, or its one row when rowsAlike.
        std::unique_ptr<std::uint8_t[]> after;
        bool rowsAlike = false;
    };
    struct Step {
        std::vector<SavedTile> tiles;
        toolkit::Rect area; // what the step changed, for repainting
        std::size_t bytes = 0;
        // Whether the after bytes of the tiles that are not rowsAlike hold
        // their copy yet (taken at the first undo).
        bool afterTaken = false;
    };
    // The bytes of a tile: [left, right) of rows [top, bottom).
    struct TileBytes {
        std::size_t left, right;
        int top, bottom;
        std::size_t size() const { return (right - left) * static_cast<std::size_t>(bottom - top); }
    };

    bool matches(const toolkit::Bitmap& picture) const;
    // Ends an open step before an undo (back) or a redo, and tells whether it
    // can go on: there is a step to take, and the picture is still the
    // recorded one (else the history is dropped).
    bool readyToTravel(const toolkit::Bitmap& picture, bool back);
    // Takes the picture's geometry; drops the history when it differs from the
    // recorded one. Returns whether recording may go on.
    bool adopt(const toolkit::Bitmap& picture);
    void save(const toolkit::Bitmap& picture, std::uint32_t tile);
    TileBytes tileBytes(std::uint32_t tile) const;
    toolkit::Rect tilePixels(std::uint32_t tile) const;
    bool changed(const toolkit::Bitmap& picture, const SavedTile& tile) const;
    // Makes room for a changed tile's new bytes, or keeps its one row when its
    // rows are alike. Returns the bytes kept for the tile.
    std::size_t prepareAfter(const toolkit::Bitmap& picture, SavedTile& tile) const;
    // Copies the picture's new bytes into the room prepareAfter() made.
    void takeAfter(const toolkit::Bitmap& picture, Step& step) const;
    // Writes the old (before) or new bytes of a step into the picture.
    void write(toolkit::Bitmap& picture, const Step& step, bool before) const;
    void dropRedoSteps();
    void dropOldestBeyondBounds();
    void forgetOpenStep();

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    std::deque<Step> steps_;
    std::size_t applied_ = 0; // steps_[0, applied_) are done, the rest are redo steps
    std::size_t bytes_ = 0;

    Geometry geometry_;
    std::size_t rowBytes_ = 0;  // bytes holding a row's pixels, without padding
    std::size_t tileWidth_ = 0; // bytes of a tile's row
    int tilesAcross_ = 0;

    bool open_ = false;
    bool lost_ = false; // the open step cannot be recorded
    Step openStep_;
    // A tile is saved in the open step when its stamp is the step's generation.
    std::vector<std::uint32_t> savedIn_;
    std::uint32_t generation_ = 0;
};

// The pixels a line of the canvas from `from` to `to` may change: its
// bounding rectangle widened by the pen width, which covers the round ends.
// What to announce with History::aboutToChange() before Canvas::lineTo().
toolkit::Rect lineArea(toolkit::Point from, toolkit::Point to, int penWidth);

} // namespace painting
