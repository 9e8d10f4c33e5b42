#pragma once

#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "graphics/geometry.h"
#include "painting/growing_buffer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace painting {

// The undo and redo steps of one picture. A step (a stroke from press to
// release, or a Clear) keeps the old and the new bytes of only what it
// changed, in the picture's own pixel format, so undo and redo give back the
// exact pixels whatever the depth.
//
// A stroke must stay cheap, so a step copies only old bytes as it goes, in
// two kinds of records:
// - cells of 32 x 32 pixels, for wide pens and clears: each the first time the
//   step is about to touch it. At the release the cells that did not change
//   are dropped.
// - single pixels, for the thinnest pen, whose line crosses a cell in a few
//   of its 1024 pixels: each pixel the line is about to write, in order.
// The new bytes are the picture's own until the step is first undone, and
// are copied then; their room is counted from the start. Cells whose rows
// all came out alike (as a Clear leaves them) keep one row as their new bytes.
//
// Undo goes back through the records, the latest first, so a pixel ends with
// the value of its earliest record, its value before the step; redo goes
// forward, so it ends with the value of its latest.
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
    // Cells are this many pixels on a side: few enough per wide line that
    // saving them costs little, small enough to keep little more than the
    // line, and their rows end on a byte boundary whatever the depth.
    static constexpr int cellSize = 32;

    explicit History(std::size_t maxSteps = defaultMaxSteps,
                     std::size_t maxBytes = defaultMaxBytes);

    // Opens a step. While one is open this does nothing (the step goes on).
    void beginStep();
    // Called before the pixels in `area` (picture coordinates, clipped here)
    // change. Saves each cell the first time the step touches it, so further
    // calls over saved cells cost a comparison each. Opens a step if none is
    // open. A picture of another size or depth than the recorded steps drops
    // the history, and the open step is then not recorded.
    void aboutToChange(const graphics::Bitmap& picture, const graphics::Rect& area);
    // Draws a line with the canvas, which draws on `picture`, from its pen
    // position to `to`, and records it like aboutToChange(): a wide pen's
    // cells along the line first, the thinnest pen's pixels as it writes them.
    graphics::Rect drawLine(graphics::Bitmap& picture, graphics::Canvas& canvas,
                            graphics::Point to);
    // Closes the step: keeps the cells that really changed.
    // A step that changed nothing leaves no entry and keeps the redo steps;
    // any other drops them.
    void endStep(const graphics::Bitmap& picture);

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < steps_.size(); }
    // Puts the pixels back (forward) and returns the rectangle that changed, in
    // picture coordinates; empty when there was nothing to do. An open step is
    // ended first. A picture of another size or depth than the recorded one
    // drops the history and is left alone.
    graphics::Rect undo(graphics::Bitmap& picture);
    graphics::Rect redo(graphics::Bitmap& picture);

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
    // Cells [firstCell, firstCell + cellCount) of one row of cells, kept
    // together: their rows lie one after the other in the step's blocks.
    struct Piece {
        std::uint32_t cellRow = 0;
        std::uint32_t firstCell = 0;
        std::uint32_t cellCount = 0;
        bool rowsAlike = false;       // the new bytes are one row standing for all
        std::size_t before = 0;       // offset of the old bytes
        std::size_t beforeStride = 0; // from one row of them to the next
        std::size_t after = 0;        // offset of the new bytes
    };
    using PixelWrite = graphics::PixelWrite;
    // Records of one kind taken one after the other: pieces or pixel writes
    // [first, first + count).
    struct Batch {
        bool pixels = false;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct Step {
        std::vector<Batch> batches;
        std::unique_ptr<PixelWrite[]> pixels;
        std::unique_ptr<std::uint32_t[]> pixelsAfter; // filled at the first undo
        std::vector<Piece> pieces;
        std::unique_ptr<std::uint8_t[]> before;
        // Filled at the first undo, when the picture still holds these bytes;
        // the rows of rowsAlike pieces are filled at once.
        std::unique_ptr<std::uint8_t[]> after;
        bool afterTaken = false;
        graphics::Rect area; // what the step changed, for repainting
        std::size_t bytes = 0;
    };
    // The bytes of a piece in the picture: [left, right) of rows [top, bottom).
    struct Span {
        std::size_t left, right;
        int top, bottom;
        std::size_t width() const { return right - left; }
        std::size_t size() const { return width() * static_cast<std::size_t>(bottom - top); }
    };
    // The cells of a saved piece that changed, [first, last], if any did.
    struct ChangedCells {
        std::uint32_t first = UINT32_MAX, last = 0;
        bool any() const { return first <= last; }
    };

    bool matches(const graphics::Bitmap& picture) const;
    // Opens a step if needed and tells whether changes can be recorded.
    bool recording(const graphics::Bitmap& picture);
    // Counts `count` new records of a kind into the open step's batches.
    void addToBatch(bool pixels, std::size_t first, std::size_t count);
    // Ends an open step before an undo (back) or a redo, and tells whether it
    // can go on: there is a step to take, and the picture is still the
    // recorded one (else the history is dropped).
    bool readyToTravel(const graphics::Bitmap& picture, bool back);
    // Takes the picture's geometry; drops the history when it differs from the
    // recorded one. Returns whether recording may go on.
    bool adopt(const graphics::Bitmap& picture);
    Span span(const Piece& piece) const;
    static void prefetchRows(const graphics::Bitmap& picture, const Span& s);
    void save(const graphics::Bitmap& picture, std::uint32_t cellRow, std::uint32_t firstCell,
              std::uint32_t cellCount);
    ChangedCells changedCells(const graphics::Bitmap& picture, const Piece& saved) const;
    // The open step's records as a step of their own, empty when it changed
    // nothing. Cells alone are trimmed to those that changed; records of
    // both kinds may overlap, so they are all kept.
    Step keepChangedCells(const graphics::Bitmap& picture);
    Step keepAll(const graphics::Bitmap& picture);
    bool anyChanged(const graphics::Bitmap& picture);
    bool rowsAlike(const graphics::Bitmap& picture, const Span& s) const;
    void takeAfter(const graphics::Bitmap& picture, Step& step, const Batch& batch) const;
    // Writes the old (before) or new bytes of a batch into the picture.
    void write(graphics::Bitmap& picture, const Step& step, const Batch& batch, bool before) const;
    void dropRedoSteps();
    void dropOldestBeyondBounds();
    void aboutToDrawWideLine(const graphics::Bitmap& picture, graphics::Point from,
                             graphics::Point to, int penWidth);
    // Saves the cells of a row of cells that hold pixels [left, right) and
    // are not saved yet.
    void saveCells(const graphics::Bitmap& picture, std::uint32_t row, int left, int right);
    // The same for the cells of a rectangle inside the picture.
    void saveRectangle(const graphics::Bitmap& picture, const graphics::Rect& r);
    void forgetOpenStep();
    void loseOpenStep();

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    std::deque<Step> steps_;
    std::size_t applied_ = 0; // steps_[0, applied_) are done, the rest are redo steps
    std::size_t bytes_ = 0;

    Geometry geometry_;
    std::size_t rowBytes_ = 0;  // bytes holding a row's pixels, without padding
    std::size_t cellBytes_ = 0; // bytes of a cell's row
    std::uint32_t cellsAcross_ = 0;

    bool open_ = false;
    bool lost_ = false; // the open step cannot be recorded
    // The open step: its batches, its pieces and their old bytes one after
    // the other, and its pixel writes. The buffers keep their room from step
    // to step.
    std::vector<Batch> openBatches_;
    GrowingBuffer<PixelWrite> openPixels_{1024};
    std::vector<Piece> openPieces_;
    GrowingBuffer<std::uint8_t> openBytes_{4096};
    graphics::Rect openArea_;
    // The pixels whose earliest record anyChanged() has seen, one bit each.
    std::vector<std::uint64_t> seen_;
    // A cell is saved in the open step when its stamp is the step's generation.
    std::vector<std::uint8_t> savedIn_;
    std::uint8_t generation_ = 0;
};

// The pixels a line of the canvas from `from` to `to` may change: its
// bounding rectangle widened by the reach of its round ends.
graphics::Rect lineArea(graphics::Point from, graphics::Point to, int penWidth);

} // namespace painting
