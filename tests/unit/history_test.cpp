// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and redo of strokes and clears: the exact bytes of the picture after
// every step, in every pixel format, the bounds of the history, and running
// out of memory anywhere while recording.
#include "allocation_hook.h"
#include "graphics/canvas.h"
#include "painting/history.h"
#include "painting/painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// Allocations succeed but the one when none are left, which fails as when
// memory has run out; the ones after succeed again. Negative: all succeed.
std::atomic<long> allocationsLeft{-1};
std::atomic<long> allocationsRefused{0};

void refuseWhenNoneLeft() {
    const long left = allocationsLeft.load();
    if (left >= 0)
        allocationsLeft.store(left - 1);
    if (left == 0) {
        ++allocationsRefused;
        throw std::bad_alloc();
    }
}

using graphics::Bitmap;
using graphics::Canvas;
using graphics::Colour;
using graphics::Point;
using graphics::Rect;
using painting::History;
using painting::lineArea;

bool sameBytes(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.stride() != b.stride())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), a.stride()) != 0)
            return false;
    return true;
}

// Whether the two pictures differ only inside `area`.
bool sameOutside(const Bitmap& a, const Bitmap& b, const Rect& area) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!area.contains({x, y}) && a.rawPixel(x, y) != b.rawPixel(x, y))
                return false;
    return true;
}

struct Stroke {
    std::vector<Point> points; // in per mille of the picture's size
    Colour colour;
    int width;
};

Point scaled(const Bitmap& picture, Point p) {
    return {p.x * picture.width() / 1000, p.y * picture.height() / 1000};
}

// A line as the painting draws it: the history told first, the thinnest pen
// noting its pixels as the canvas writes them.
void drawLine(History& history, Bitmap& picture, Canvas& canvas, Point to) {
    graphics::PixelWrite* notes =
        history.aboutToDrawLine(picture, canvas.penPos(), to, canvas.pen.width);
    const Rect drawn = notes != nullptr ? canvas.thinLineTo(to, notes) : canvas.lineTo(to);
    history.lineDrawn(notes, drawn);
}

// A stroke as the painting draws it: the press dot, then a line per move.
void draw(History& history, Bitmap& picture, const Stroke& stroke) {
    Canvas canvas(picture);
    canvas.pen.colour = stroke.colour;
    canvas.pen.width = stroke.width;
    history.beginStep();
    canvas.moveTo(scaled(picture, stroke.points.front()));
    for (const Point& p : stroke.points)
        drawLine(history, picture, canvas, scaled(picture, p));
    history.endStep(picture);
}

// Clear as the painting does it: a white rectangle with a pen of some width.
void clearAll(History& history, Bitmap& picture, int penWidth) {
    Canvas canvas(picture);
    canvas.pen.colour = graphics::colours::white;
    canvas.pen.width = penWidth;
    canvas.brush.colour = graphics::colours::white;
    history.beginStep();
    history.aboutToChange(
        picture, {-penWidth, -penWidth, picture.width() + penWidth, picture.height() + penWidth});
    canvas.rectangle(0, 0, picture.width(), picture.height());
    history.endStep(picture);
}

const Stroke strokeA{{{100, 100}, {900, 500}, {500, 900}, {480, 880}}, {255, 0, 0}, 4};
const Stroke strokeB{{{-50, 500}, {1100, 400}, {700, -100}}, {0, 0, 128}, 16};
const Stroke strokeC{{{300, 700}, {310, 700}, {900, 950}}, {0, 0, 0}, 1};
// Entirely outside the picture: the step changes nothing.
const Stroke outside{{{-500, -500}, {-400, -300}}, {0, 0, 0}, 8};

// One step of thin and wide lines over each other, some in the picture's own
// white, as two fingers draw when one of them changes the width midway.
void drawCrossingLines(History& history, Bitmap& picture) {
    struct Line {
        Point from, to;
        int width;
        Colour colour;
    };
    const Line lines[] = {
        {{100, 100}, {900, 900}, 1, {255, 0, 0}},
        {{100, 900}, {900, 100}, 6, {0, 0, 128}},
        {{100, 500}, {900, 500}, 1, graphics::colours::white},
        {{500, 100}, {500, 900}, 3, {255, 0, 0}},
        {{100, 100}, {900, 900}, 1, graphics::colours::white},
        {{300, 100}, {700, 900}, 9, graphics::colours::white},
        {{100, 300}, {900, 700}, 1, {0, 0, 128}},
    };
    Canvas canvas(picture);
    history.beginStep();
    for (const Line& line : lines) {
        const Point from = scaled(picture, line.from), to = scaled(picture, line.to);
        canvas.pen.width = line.width;
        canvas.pen.colour = line.colour;
        canvas.moveTo(from);
        drawLine(history, picture, canvas, to);
    }
    history.endStep(picture);
}

struct PictureKind {
    const char* name;
    int width;
    int height;
    int bitsPerPixel;
};

const PictureKind pictureKinds[] = {
    {"32-bit 600x512", 600, 512, 32}, {"24-bit 130x70", 130, 70, 24},
    {"16-bit 67x66", 67, 66, 16},     {"8-bit indexed 601x513", 601, 513, 8},
    {"4-bit 601x513", 601, 513, 4},   {"1-bit 97x65", 97, 65, 1},
};

// A white picture of the kind with a green line already on it.
Bitmap pictureOf(const PictureKind& kind) {
    Bitmap picture(kind.width, kind.height, kind.bitsPerPixel);
    if (kind.bitsPerPixel <= 8) {
        std::vector<graphics::Rgb> table{{255, 255, 255}, {0, 0, 0},   {255, 0, 0},
                                         {0, 0, 128},     {0, 128, 0}, {255, 255, 0}};
        table.resize(std::size_t{1} << std::min(kind.bitsPerPixel, 4));
        picture.setPalette(table);
    }
    for (int y = 0; y < picture.height(); ++y)
        picture.fillSpan(y, 0, picture.width(), picture.encode({255, 255, 255}));
    Canvas canvas(picture);
    canvas.pen.colour = Colour{0, 128, 0};
    canvas.pen.width = 3;
    canvas.moveTo({0, picture.height() - 1});
    canvas.lineTo({picture.width() - 1, 0});
    return picture;
}

enum class Act { A, B, C, Outside, Crossing, Clear, Undo, Redo, Forget };

struct Action {
    Act act;
    // The picture's state after the action: a number not seen before names a
    // new state, one seen before must be matched byte for byte. 0 is the start.
    std::size_t state;
    bool canUndo;
    bool canRedo;
};

struct Sequence {
    const char* name;
    std::size_t maxSteps;
    std::vector<Action> actions;
};

const Sequence sequences[] = {
    {"a stroke undone and redone",
     History::defaultMaxSteps,
     {{Act::A, 1, true, false},
      {Act::Undo, 0, false, true},
      {Act::Undo, 0, false, true},
      {Act::Redo, 1, true, false},
      {Act::Redo, 1, true, false},
      {Act::Undo, 0, false, true}}},
    {"a clear undone brings the drawing back",
     History::defaultMaxSteps,
     {{Act::A, 1, true, false},
      {Act::B, 2, true, false},
      {Act::Clear, 3, true, false},
      {Act::Undo, 2, true, true},
      {Act::Undo, 1, true, true},
      {Act::Redo, 2, true, true},
      {Act::Redo, 3, true, false},
      {Act::Undo, 2, true, true}}},
    {"a new stroke after undo drops the redo steps",
     History::defaultMaxSteps,
     {{Act::A, 1, true, false},
      {Act::B, 2, true, false},
      {Act::Undo, 1, true, true},
      {Act::C, 3, true, false},
      {Act::Redo, 3, true, false},
      {Act::Undo, 1, true, true},
      {Act::Undo, 0, false, true},
      {Act::Redo, 1, true, true},
      {Act::Redo, 3, true, false}}},
    {"steps that change nothing leave no entry and keep the redo steps",
     History::defaultMaxSteps,
     {{Act::A, 1, true, false},
      {Act::B, 2, true, false},
      {Act::Undo, 1, true, true},
      {Act::A, 1, true, true},
      {Act::Outside, 1, true, true},
      {Act::Redo, 2, true, false},
      {Act::Undo, 1, true, true},
      {Act::Undo, 0, false, true}}},
    {"a thin stroke drawn again over itself changes nothing",
     History::defaultMaxSteps,
     {{Act::C, 1, true, false},
      {Act::Undo, 0, false, true},
      {Act::Redo, 1, true, false},
      {Act::C, 1, true, false},
      {Act::Undo, 0, false, true}}},
    {"thin and wide lines over each other in one step",
     History::defaultMaxSteps,
     {{Act::A, 1, true, false},
      {Act::Crossing, 2, true, false},
      {Act::Undo, 1, true, true},
      {Act::Redo, 2, true, false},
      {Act::Undo, 1, true, true},
      {Act::Undo, 0, false, true},
      {Act::Redo, 1, true, true},
      {Act::Redo, 2, true, false},
      {Act::Crossing, 2, true, false},
      {Act::Clear, 3, true, false},
      {Act::Undo, 2, true, true},
      {Act::Undo, 1, true, true}}},
    {"forgetting leaves nothing to undo or redo",
     History::defaultMaxSteps,
     {{Act::A, 1, true, false},
      {Act::Clear, 2, true, false},
      {Act::Undo, 1, true, true},
      {Act::Forget, 1, false, false},
      {Act::Undo, 1, false, false},
      {Act::Redo, 1, false, false},
      {Act::C, 3, true, false},
      {Act::Undo, 1, false, true}}},
    {"the step cap drops the oldest steps",
     2,
     {{Act::A, 1, true, false},
      {Act::B, 2, true, false},
      {Act::Clear, 3, true, false},
      {Act::Undo, 2, true, true},
      {Act::Undo, 1, false, true},
      {Act::Undo, 1, false, true},
      {Act::Redo, 2, true, true},
      {Act::Redo, 3, true, false}}},
};

void perform(History& history, Bitmap& picture, Act act) {
    switch (act) {
    case Act::A:
        return draw(history, picture, strokeA);
    case Act::B:
        return draw(history, picture, strokeB);
    case Act::C:
        return draw(history, picture, strokeC);
    case Act::Outside:
        return draw(history, picture, outside);
    case Act::Crossing:
        return drawCrossingLines(history, picture);
    case Act::Clear:
        return clearAll(history, picture, 4);
    case Act::Forget:
        return history.clear();
    case Act::Undo:
    case Act::Redo: {
        const Bitmap before = picture;
        const Rect changed = act == Act::Undo ? history.undo(picture) : history.redo(picture);
        EXPECT_TRUE(sameOutside(before, picture, changed)) << "a change outside the rectangle";
        return;
    }
    }
}

TEST(HistoryTest, EverySequenceGivesTheExactPixelsOfEachState) {
    for (const PictureKind& kind : pictureKinds) {
        for (const Sequence& sequence : sequences) {
            SCOPED_TRACE(std::string(kind.name) + ": " + sequence.name);
            History history(sequence.maxSteps);
            int announced = 0;
            history.onUndoRedoChanged = [&] { ++announced; };
            Bitmap picture = pictureOf(kind);
            std::vector<Bitmap> states{picture};
            for (std::size_t i = 0; i < sequence.actions.size(); ++i) {
                SCOPED_TRACE("action " + std::to_string(i));
                const Action& action = sequence.actions[i];
                const bool couldUndo = history.canUndo(), couldRedo = history.canRedo();
                announced = 0;
                perform(history, picture, action.act);
                // The history tells of what undo and redo can do, once, when it changes.
                EXPECT_EQ(announced, couldUndo != action.canUndo || couldRedo != action.canRedo);
                if (action.state == states.size()) {
                    EXPECT_FALSE(sameBytes(picture, states.back())) << "the step changed nothing";
                    states.push_back(picture);
                } else {
                    ASSERT_LT(action.state, states.size());
                    EXPECT_TRUE(sameBytes(picture, states[action.state]));
                }
                EXPECT_EQ(history.canUndo(), action.canUndo);
                EXPECT_EQ(history.canRedo(), action.canRedo);
                EXPECT_LE(history.steps(), sequence.maxSteps);
            }
        }
    }
}

// What a wide line's step saves is worked out apart from how the canvas draws
// it: any pixel the canvas writes that the step did not save would stay
// changed after the undo.
TEST(HistoryTest, UndoPutsBackEveryPixelOfLinesOfAnyWidthAndSlant) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> coordinate(-40, 140);
    std::uniform_int_distribution<int> shortMove(-20, 20);
    for (const PictureKind& kind :
         {PictureKind{"32-bit", 120, 100, 32}, PictureKind{"4-bit", 101, 99, 4}}) {
        for (int width = 1; width <= 24; ++width) {
            SCOPED_TRACE(std::string(kind.name) + ", width " + std::to_string(width));
            Bitmap picture = pictureOf(kind);
            const Bitmap start = picture;
            History history;
            Canvas canvas(picture);
            canvas.pen.width = width;
            canvas.pen.colour = Colour{255, 0, 0};
            history.beginStep();
            Point at{coordinate(random), coordinate(random)};
            canvas.moveTo(at);
            for (int move = 0; move < 30; ++move) {
                // Long slanting lines and a child's short moves, dots among them.
                const Point to = move % 2 == 0 ? Point{coordinate(random), coordinate(random)}
                                               : Point{at.x + shortMove(random) * (move % 3),
                                                       at.y + shortMove(random)};
                drawLine(history, picture, canvas, to);
                at = to;
            }
            history.endStep(picture);
            ASSERT_TRUE(history.canUndo());
            history.undo(picture);
            EXPECT_TRUE(sameBytes(picture, start));
        }
    }
}

TEST(HistoryTest, KeepsOnlyTheOldBytesOfWhatAStepChanged) {
    Bitmap picture = pictureOf({"32-bit", 600, 512, 32});
    History history;
    const std::size_t cellBytes = 32 * 32 * 4;
    // Each case: what the step changes, the old bytes it must keep, and how
    // much more it may take (its bookkeeping, and room at the end of a page
    // that the next run of cells did not fit in), well below what keeping one
    // more cell or row of cells, or the new bytes too, would take.
    struct Case {
        const char* name;
        Stroke stroke;
        std::size_t oldBytes;
        std::size_t slack;
    };
    const Case cases[] = {
        // A dot of width 8 at the corner (100, 100) covers x and y 96..103:
        // one cell. The cells left of it and above it, which the area
        // announced for it reached, are not kept.
        {"a dot", {{{167, 196}}, Colour{255, 0, 0}, 8}, cellBytes, 512},
        // A level line across the whole width at y 204, width 4, covers rows
        // 202..205: one row of cells, 600 pixels wide.
        {"a wide line", {{{0, 400}, {999, 400}}, Colour{255, 0, 0}, 4}, 600 * 32 * 4, 600 * 32},
        // The thinnest pen across the whole width at y 307: its 600 pixels,
        // each with its place and its old value.
        {"a thin line",
         {{{0, 600}, {999, 600}}, Colour{0, 0, 0}, 1},
         600 * sizeof(graphics::PixelWrite),
         512},
    };
    std::size_t kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw(history, picture, c.stroke);
        kept += c.oldBytes;
        EXPECT_GE(history.bytes(), kept);
        EXPECT_LT(history.bytes(), kept + c.slack);
        kept = history.bytes();
    }
    // Undo and redo swap the kept bytes with the picture's: they keep no more.
    for (int i = 0; i < 3; ++i)
        history.undo(picture);
    history.redo(picture);
    EXPECT_EQ(history.bytes(), kept);
}

TEST(HistoryTest, TheByteCapDropsTheOldestStepsButKeepsTheNewest) {
    const PictureKind kind{"32-bit 256x256", 256, 256, 32};
    const Point dots[] = {{100, 100}, {400, 100}, {700, 100}};
    // What the three dots' steps keep together, on a history without a cap.
    std::size_t threeDots = 0;
    {
        History probe;
        Bitmap picture = pictureOf(kind);
        for (const Point& dot : dots)
            draw(probe, picture, {{dot}, Colour{255, 0, 0}, 8});
        ASSERT_EQ(probe.steps(), 3u);
        threeDots = probe.bytes();
    }
    // Any two of the steps fit, all three do not.
    const std::size_t cap = threeDots - 1;
    History history(History::defaultMaxSteps, cap);
    Bitmap picture = pictureOf(kind);
    std::vector<Bitmap> states{picture};
    for (const Point& dot : dots) {
        draw(history, picture, {{dot}, Colour{255, 0, 0}, 8});
        states.push_back(picture);
        EXPECT_LE(history.bytes(), cap);
    }
    EXPECT_EQ(history.steps(), 2u);
    EXPECT_FALSE(history.undo(picture).empty());
    EXPECT_FALSE(history.undo(picture).empty());
    EXPECT_TRUE(sameBytes(picture, states[1]));
    EXPECT_FALSE(history.canUndo());
    history.redo(picture);
    history.redo(picture);
    EXPECT_TRUE(sameBytes(picture, states[3]));

    // A clear changes the cells of the whole diagonal line and the dots, more
    // than the cap allows: it alone is kept, and stays undoable.
    clearAll(history, picture, 1);
    EXPECT_EQ(history.steps(), 1u);
    EXPECT_GT(history.bytes(), cap);
    EXPECT_EQ(history.undo(picture), (Rect{0, 0, 256, 256}));
    EXPECT_TRUE(sameBytes(picture, states[3]));
    history.redo(picture);

    // The next step drops it.
    draw(history, picture, {{{100, 100}}, Colour{255, 0, 0}, 8});
    EXPECT_EQ(history.steps(), 1u);
    EXPECT_LE(history.bytes(), cap);
}

TEST(HistoryTest, UndoEndsAnOpenStepAndAChangeOutsideAStepOpensOne) {
    Bitmap picture = pictureOf({"8-bit", 101, 99, 8});
    const Bitmap start = picture;
    History history;
    Canvas canvas(picture);
    canvas.pen.width = 5;
    // No beginStep: the first announced change opens the step.
    canvas.moveTo({10, 10});
    history.aboutToChange(picture, lineArea({10, 10}, {90, 80}, 5));
    canvas.lineTo({90, 80});
    EXPECT_FALSE(history.undo(picture).empty());
    EXPECT_TRUE(sameBytes(picture, start));
    EXPECT_TRUE(history.canRedo());
}

TEST(HistoryTest, APictureOfAnotherSizeOrDepthDropsTheHistory) {
    History history;
    Bitmap first = pictureOf({"32-bit", 200, 100, 32});
    draw(history, first, strokeA);
    ASSERT_TRUE(history.canUndo());

    Bitmap other = pictureOf({"8-bit", 200, 100, 8});
    const Bitmap untouched = other;
    EXPECT_TRUE(history.undo(other).empty());
    EXPECT_TRUE(sameBytes(other, untouched));
    EXPECT_FALSE(history.canUndo());

    // A picture that changes its depth within a step (as a run-length-encoded
    // one does when first drawn on) leaves that step out of the history.
    draw(history, first, strokeB);
    history.beginStep();
    history.aboutToChange(first, {0, 0, 10, 10});
    history.aboutToChange(other, {0, 0, 10, 10});
    history.endStep(other);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.steps(), 0u);
}

// Memory runs out at each place in turn where recording a step allocates:
// the history is dropped and the step not recorded, though drawn, even when
// the memory is back for the rest of it; the next step is recorded as usual.
TEST(HistoryTest, RunningOutOfMemoryAnywhereDropsTheHistoryAndRecordingGoesOn) {
    const std::pair<const char*, Act> steps[] = {{"thin and wide lines", Act::Crossing},
                                                 {"a clear", Act::Clear}};
    // Hooked for this test only, whichever way it ends.
    struct Hooked {
        Hooked() { support::setAllocationHook(refuseWhenNoneLeft); }
        ~Hooked() { support::setAllocationHook(nullptr); }
    } hooked;
    for (const auto& [name, act] : steps) {
        for (long allocations = 0;; ++allocations) {
            SCOPED_TRACE(std::string(name) + ", memory out after " + std::to_string(allocations) +
                         " allocations");
            ASSERT_LT(allocations, 1000) << "the step allocates without end";
            Bitmap picture = pictureOf({"32-bit", 130, 70, 32});
            History history;
            int announced = 0;
            history.onUndoRedoChanged = [&] { ++announced; };
            draw(history, picture, strokeA);
            const Bitmap beforeStep = picture;
            allocationsRefused = 0;
            allocationsLeft = allocations;
            perform(history, picture, act);
            allocationsLeft = -1;
            const Bitmap afterStep = picture;
            EXPECT_FALSE(sameBytes(afterStep, beforeStep));
            if (history.steps() == 2) {
                // Memory lasted, or only a block that need not shrink kept its
                // size: the step is recorded.
                history.undo(picture);
                EXPECT_TRUE(sameBytes(picture, beforeStep));
            } else {
                EXPECT_FALSE(history.canUndo());
                EXPECT_FALSE(history.canRedo());
                EXPECT_EQ(history.bytes(), 0u);
                EXPECT_EQ(announced, 2); // the stroke could be undone, then nothing could
                draw(history, picture, strokeB);
                history.undo(picture);
                EXPECT_TRUE(sameBytes(picture, afterStep));
                EXPECT_FALSE(history.canUndo());
            }
            if (allocationsRefused == 0)
                break;
        }
    }
}

std::atomic<long> allocationsMade{0};

void countAllocation() {
    ++allocationsMade;
}

// A stroke's records go into memory the history already holds: the pages an
// earlier step wrote into, which it keeps for the next one. Fresh memory would
// cost a page fault per few KiB as the stroke draws. The steps stay apart: each
// undo gives back the exact picture from before.
TEST(HistoryTest, AStrokeLikeAnEarlierOneAsksForNoMemoryWhileItDraws) {
    // A scribble of short moves along a band of the picture, as a child draws;
    // the bands below lie alike across the history's cells.
    const auto scribble = [](int top) {
        std::vector<Point> points;
        for (int x = 50, i = 0; x <= 950; x += 10, ++i)
            points.push_back({x, top + (i % 2) * 30});
        return points;
    };
    for (const int width : {1, 4, 16}) {
        SCOPED_TRACE("pen width " + std::to_string(width));
        Bitmap picture = pictureOf({"24-bit", 1000, 800, 24});
        History history;
        const Bitmap original = picture;
        draw(history, picture, {scribble(100), {255, 0, 0}, width});
        const Bitmap afterFirst = picture;

        Canvas canvas(picture);
        canvas.pen.colour = Colour{0, 0, 128};
        canvas.pen.width = width;
        const std::vector<Point> second = scribble(500);
        history.beginStep();
        canvas.moveTo(scaled(picture, second.front()));
        {
            struct Counted {
                Counted() { support::setAllocationHook(countAllocation); }
                ~Counted() { support::setAllocationHook(nullptr); }
            } counted;
            allocationsMade = 0;
            for (const Point& p : second)
                drawLine(history, picture, canvas, scaled(picture, p));
        }
        EXPECT_EQ(allocationsMade.load(), 0);
        history.endStep(picture);
        EXPECT_FALSE(sameBytes(picture, afterFirst));

        history.undo(picture);
        EXPECT_TRUE(sameBytes(picture, afterFirst));
        history.undo(picture);
        EXPECT_TRUE(sameBytes(picture, original));
        history.redo(picture);
        EXPECT_TRUE(sameBytes(picture, afterFirst));
    }
}

TEST(HistoryTest, LineAreaCoversTheRoundEndsAndSaturatesFarAway) {
    for (const int width : {0, 1, 2, 5, 16}) {
        SCOPED_TRACE(width);
        Bitmap picture = Bitmap::filled(80, 80, {255, 255, 255});
        Canvas canvas(picture);
        canvas.pen.width = width;
        canvas.moveTo({20, 60});
        const Rect drawn = canvas.lineTo({50, 30});
        const Rect area = lineArea({20, 60}, {50, 30}, width);
        EXPECT_EQ(area.united(drawn), area);
    }
    const Rect far = lineArea({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 16);
    EXPECT_EQ(far, (Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}));
}

} // namespace

namespace {

// Wide lines whose kept cells, packed together at the step's close, spill
// from one page into the room left at the end of the one before: undo and
// redo must find every byte where the packing put it.
TEST(HistoryPacking, WideLinesAcrossThePictureUndoAndRedoExactly) {
    struct Case {
        Point from, to;
        int width;
    };
    const Case cases[] = {
        {{450, 203}, {50, 267}, 16}, {{450, 203}, {50, 203}, 16}, {{50, 267}, {450, 203}, 16},
        {{599, 0}, {0, 511}, 16},    {{0, 300}, {599, 300}, 16},  {{300, 0}, {300, 511}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y) + " to " +
                     std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        Bitmap picture = Bitmap::filled(600, 512, {0, 0, 200});
        for (int y = 0; y < 512; y += 3)
            picture.fillSpan(y, 0, 600, picture.encode({250, 240, 200}));
        painting::Painting painting;
        painting.replace(picture);
        painting.setLineWidth(c.width);
        painting.beginStroke(c.from);
        painting.strokeTo(c.to);
        painting.endStroke();
        const Bitmap drawn = *painting.picture();
        painting.undo();
        const auto same = [](const Bitmap& a, const Bitmap& b) {
            return std::equal(a.row(0), a.row(0) + a.stride() * 512, b.row(0));
        };
        EXPECT_TRUE(same(*painting.picture(), picture));
        painting.redo();
        EXPECT_TRUE(same(*painting.picture(), drawn));
    }
}

} // namespace
