// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "graphics/geometry.h"
#include "graphics/thin_line.h"
#include "painting/page.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace painting {

// The undo and redo steps of one picture. A step (a stroke from press to
// release, or a Clear) keeps records of only what it changed, in the
// picture's own pixel format, so undo and redo give back the exact pixels
// whatever the depth. Each record holds the bytes of its pixels that are not
// in the picture: at the step's close their old bytes. Undo swaps them with
// the picture's, so the record then holds the new bytes, and redo swaps them
// back: no step keeps a second copy, and none is made at the first undo.
//
// Records come in two kinds, kept one after the other in pages of the step:
// - runs of cells of 32 x 32 pixels in a row of cells, for wide pens and
//   clears: each cell saved the first time the step is about to touch it. At
//   the close, a step without pixel records drops the cells it did not change.
// - pixels, for the thinnest pen, whose line crosses a cell in a few of its
//   1024 pixels: each pixel the line writes, noted by the canvas as it writes
//   it, in order.
// Records of a step may cover the same pixel: a line over itself, a thin line
// over a saved cell. Undo swaps the step's records newest first, so each
// pixel ends with the bytes of its earliest record, its value before the step,
// and the records each take the value that followed them; redo swaps them
// oldest first, which puts every one back.
//
// Every change must be announced before the pixels change (aboutToChange(),
// aboutToDrawLine()); the history then always matches the picture. Bounded:
// at most maxSteps steps and maxBytes bytes kept, the oldest dropped first.
// The newest step is kept even when it alone is larger than maxBytes, so the
// last Clear of even the largest picture can be undone. When memory runs out,
// the history is dropped and the open step is not recorded.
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
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Told whenever what undo or redo can do changes.
    std::function<void()> onUndoRedoChanged;

    // Opens a step. While one is open this does nothing (the step goes on).
    void beginStep();
    // Called before the pixels in `area` (picture coordinates, clipped here)
    // change. Saves each cell the first time the step touches it, so further
    // calls over saved cells cost a comparison each. Opens a step if none is
    // open. A picture of another size or depth than the recorded steps drops
    // the history, and the open step is then not recorded.
    void aboutToChange(const graphics::Bitmap& picture, const graphics::Rect& area);
    // Called before a line of the pen's width is drawn from `from` to `to`,
    // like aboutToChange(). A wide pen's cells along the line are saved now.
    // For the thinnest pen this returns where the canvas is to note the pixels
    // it writes (Canvas::thinLineTo()), with room for all of them, and
    // lineDrawn() is then told where the notes end; nullptr when the line
    // needs no notes.
    graphics::PixelWrite* aboutToDrawLine(const graphics::Bitmap& picture, graphics::Point from,
                                          graphics::Point to, int penWidth);
    // Told what a line drew, and where its notes end (nullptr without notes).
    void lineDrawn(const graphics::PixelWrite* notesEnd, const graphics::Rect& drawn);
    // Closes the step: keeps what really changed. A step that changed nothing
    // leaves no entry and keeps the redo steps; any other drops them.
    void endStep(const graphics::Bitmap& picture);

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < steps_.size(); }
    // Puts the pixels back (forward) and returns the rectangle that changed, in
    // picture coordinates; empty when there was nothing to do. An open step is
    // ended first. A picture of another size or depth than the recorded one
    // drops the history and is left alone.
    graphics::Rect undo(graphics::Bitmap& picture);
    graphics::Rect redo(graphics::Bitmap& picture);

    // The whole picture is replaced by `next`, as one step of its own: undo
    // brings the former picture back whatever its size or depth, and the steps
    // before it then apply to it again. An open step is ended first.
    void replaceWhole(graphics::Bitmap& picture, graphics::Bitmap next);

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
    using PixelWrite = graphics::PixelWrite;
    // What a record holds: a run of cells in one row of cells (numbered row *
    // cellsAcross_ + column), their bytes row after row; or pixels the
    // thinnest pen wrote, in order, each with its bytes.
    enum class Kind : std::uint8_t { cells, pixels };
    struct Record {
        Kind kind = Kind::cells;
        // Cells the step leaves with all their rows alike, as a Clear does:
        // while the step is undone the record needs only the first of them.
        bool sameRowsAfter = false;
        std::uint32_t firstCell = 0; // cells only
        std::uint32_t count = 0;     // of cells or pixels
        std::uint32_t page = 0;      // where its bytes lie: a page of the step
        std::uint32_t offset = 0;    // and a place in it
    };
    struct Step {
        std::vector<Record> records; // in the order they were taken
        // The records' bytes, in pages: the open step's of pageBytes_ each.
        std::vector<Page> pages;
        graphics::Rect area; // what the step changed, for repainting
        std::size_t bytes = 0;
        // A step that replaced the whole picture holds the other picture
        // instead of records; undo and redo swap it with the picture.
        graphics::Bitmap whole;
    };
    // The bytes of saved cells in the picture: [left, right) of rows [top, bottom).
    struct Span {
        std::size_t left, right;
        int top, bottom;
        std::size_t width() const { return right - left; }
        std::size_t size() const { return width() * static_cast<std::size_t>(bottom - top); }
    };
    enum class Order { oldestFirst, newestFirst };

    // Runs a public operation: when memory runs out the history is dropped,
    // and the open step is not recorded. Tells onUndoRedoChanged when what
    // undo or redo can do has changed.
    template <class Operation> auto guarded(Operation&& operation);
    // Calls onCells(record) and onPixel(write) for the records of a step and
    // the pixels of each, in the order they were taken or the reverse.
    template <class OnCells, class OnPixel>
    static void forEachRecord(Step& step, Order order, OnCells&& onCells, OnPixel&& onPixel);
    static PixelWrite* pixelsOf(Step& step, const Record& record);
    static std::uint8_t* bytesOf(Step& step, const Record& record);
    bool matches(const graphics::Bitmap& picture) const {
        return Geometry{picture.width(), picture.height(), picture.bitsPerPixel()} == geometry_;
    }
    // Opens a step if needed and tells whether changes can be recorded.
    bool recording(const graphics::Bitmap& picture);
    // Takes the picture's geometry, dropping the history recorded for another
    // one. Returns whether recording may go on.
    bool takeGeometry(const graphics::Bitmap& picture);
    // Takes the picture's geometry, keeping the steps: those recorded for it.
    void adoptGeometry(const graphics::Bitmap& picture);
    // Swaps the picture with a whole-picture step's and takes its geometry.
    graphics::Rect swapWhole(graphics::Bitmap& picture, Step& step);
    Span span(std::uint32_t firstCell, std::uint32_t count) const;
    graphics::Rect cellsRect(std::uint32_t firstCell, std::uint32_t count) const;
    static void prefetchRows(const graphics::Bitmap& picture, const Span& s);
    // Room for `size` more bytes of the open step, aligned for its records:
    // where the next record's bytes go.
    Record roomFor(Kind kind, std::size_t size);
    void save(const graphics::Bitmap& picture, std::uint32_t firstCell, std::uint32_t count);
    // Saves the cells of a row of cells that hold pixels [left, right) and
    // are not saved yet.
    void saveCells(const graphics::Bitmap& picture, std::uint32_t row, int left, int right);
    // The same for the cells of a rectangle inside the picture.
    void saveRectangle(const graphics::Bitmap& picture, const graphics::Rect& r);
    void saveCellsAlongLine(const graphics::Bitmap& picture, graphics::Point from,
                            graphics::Point to, int penWidth);
    PixelWrite* roomForThinLine(graphics::Point from, graphics::Point to);
    // The most bytes of notes the thin line from `from` to `to` can take.
    std::size_t thinLineBytes(graphics::Point from, graphics::Point to) const {
        return graphics::thinLinePixelsAtMost(from, to, {0, 0, geometry_.width, geometry_.height}) *
               sizeof(PixelWrite);
    }
    // The pixels of a stroke's lines go on in the last record while its page
    // has room (a record's bytes end where its page's do): where the line's
    // notes go then, else nullptr.
    PixelWrite* roomLeftForThinLine(graphics::Point from, graphics::Point to) {
        if (openStep_.records.empty() || openStep_.records.back().kind != Kind::pixels ||
            openStep_.pages.back().room() < thinLineBytes(from, to))
            return nullptr;
        Page& page = openStep_.pages.back();
        return reinterpret_cast<PixelWrite*>(page.data() + page.size());
    }
    // aboutToDrawLine() but for its quick case.
    PixelWrite* makeRoomForLine(const graphics::Bitmap& picture, graphics::Point from,
                                graphics::Point to, int penWidth);
    // Whether cell `cell` of the saved run differs from the picture.
    bool cellChanged(const graphics::Bitmap& picture, const Record& saved, std::uint32_t cell);
    // Whether the picture's rows of a span all hold the same bytes.
    static bool allRowsSame(const graphics::Bitmap& picture, const Span& s);
    // Drops the saved cells that did not change, moving the kept ones
    // together in their pages; tells whether any is left.
    bool keepChangedCells(const graphics::Bitmap& picture);
    // Whether any pixel differs from the value of its earliest record.
    bool anyChanged(const graphics::Bitmap& picture);
    void closeStep(const graphics::Bitmap& picture);
    // The open step, closed: its records and pages, as the closed steps keep
    // them. The open step keeps the pages left to it.
    Step closedCopyOfOpenStep();
    // The open step's pages come from the spare ones while there are any.
    Page newPage();
    // Keeps a page the open step is done with as a spare one, emptied, within
    // spareLimit(); else it goes.
    void recycle(Page&& page);
    std::size_t spareLimit() const;
    // Keeps a closed step as the newest, dropping the redo steps and the
    // oldest beyond the bounds.
    void keepStep(Step&& step);
    // Swaps the bytes of a step's records with the picture's.
    void swapRecords(graphics::Bitmap& picture, Step& step, Order order) const;
    void swapCells(graphics::Bitmap& picture, Step& step, const Record& saved, Order order) const;
    graphics::Rect swapStep(graphics::Bitmap& picture, Order order);
    void dropRedoSteps();
    void dropOldestBeyondBounds();
    void forgetOpenStep();
    void forgetAll();
    // Drops the history when memory ran out; an open step goes on unrecorded.
    void loseOpenStep();

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    std::deque<Step> steps_;
    std::size_t applied_ = 0; // steps_[0, applied_) are done, the rest are redo steps
    std::size_t bytes_ = 0;
    // What onUndoRedoChanged was last told undo and redo can do.
    bool toldCanUndo_ = false;
    bool toldCanRedo_ = false;

    Geometry geometry_;
    std::size_t rowBytes_ = 0;  // bytes holding a row's pixels, without padding
    std::size_t cellBytes_ = 0; // bytes of a cell's row
    std::uint32_t cellsAcross_ = 0;
    // Bytes of a page: room for the largest record.
    std::size_t pageBytes_ = 0;
    // Pages of pageBytes_ an earlier step wrote into, kept for the next one,
    // so that a stroke writes its records into memory the program already
    // has: memory the system hands out anew costs it a page fault for each
    // of its first touches, which on some machines takes longer than drawing
    // the line. A closed step takes copies of them. Up to spareLimit() bytes.
    std::vector<Page> spare_;
    static constexpr std::size_t maxSpareBytes = 4u << 20;

    bool open_ = false;
    bool lost_ = false; // the open step cannot be recorded
    Step openStep_;
    // The pixels whose earliest record anyChanged() has seen, one bit each.
    std::vector<std::uint64_t> seen_;
    // A cell is saved in the open step when its stamp is the step's generation.
    std::vector<std::uint8_t> savedIn_;
    std::uint8_t generation_ = 0;
};

// The pixels a line of the canvas from `from` to `to` may change: its
// bounding rectangle widened by the reach of its round ends.
graphics::Rect lineArea(graphics::Point from, graphics::Point to, int penWidth);

// Inline: asked at every line drawn. A thin line of a stroke, but the first,
// goes on in the record of the lines before while its page has room.
inline graphics::PixelWrite* History::aboutToDrawLine(const graphics::Bitmap& picture,
                                                      graphics::Point from, graphics::Point to,
                                                      int penWidth) {
    if (penWidth <= 1 && open_ && !lost_ && matches(picture))
        if (PixelWrite* room = roomLeftForThinLine(from, to))
            return room;
    return makeRoomForLine(picture, from, to, penWidth);
}

// Inline: told of every line drawn.
inline void History::lineDrawn(const graphics::PixelWrite* notesEnd, const graphics::Rect& drawn) {
    openStep_.area = openStep_.area.united(drawn);
    if (notesEnd == nullptr)
        return;
    Page& page = openStep_.pages.back();
    const auto written = static_cast<std::size_t>(
        notesEnd - reinterpret_cast<PixelWrite*>(page.data() + page.size()));
    openStep_.records.back().count += static_cast<std::uint32_t>(written);
    page.grow(written * sizeof(PixelWrite));
}

} // namespace painting
