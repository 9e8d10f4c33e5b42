// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and redo through the window: strokes, clears, swaps and the step cap
// against the painting's exact pixels; the Edit menu, the undo and redo
// pictures with their click flags and pressed look; and what a close keeps.
#include "main_screen_fixture.h"
#include "picture_checks.h"

#include "graphics/bmp.h"
#include "storage/files.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace apptest {
namespace {

using graphics::Bitmap;
using graphics::Point;
using graphics::Rect;
using ui::Held;
using ui::PointerButton;
namespace fs = std::filesystem;

constexpr Point undoButton{127, 32};
constexpr Point redoButton{603, 32};
constexpr Point thumbnail1{65 + 124 + 32, 32};
constexpr Point background{30, 620};

using testsupport::samePicture;

// The smallest rectangle holding every pixel that differs, or an empty one.
// The two are of one size and form; rows with equal bytes are passed over,
// which keeps the exact tables fast under the sanitizers.
Rect differing(const Bitmap& a, const Bitmap& b) {
    Rect r;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.row(y), b.row(y), a.stride()) == 0)
            continue;
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r = r.united({x, y, x + 1, y + 1});
    }
    return r;
}

// Pictures LastBMP.bmp may hold at the start: coloured bands on white, so that
// a black stroke changes pixels wherever it goes.
struct StartPicture {
    const char* name;
    const char* id; // the test's name
    int width = 0;  // 0: no LastBMP.bmp, the program starts with a white page
    int height = 0;
    int bitsPerPixel = 0;
};

const StartPicture startPictures[] = {
    {"no picture file: a white page", "WhitePage"},
    {"8-bit indexed 600x512", "Indexed8Bit", 600, 512, 8},
    {"24-bit odd-sized 601x513, larger than the area", "OddLarger24Bit", 601, 513, 24},
    {"32-bit odd-sized 333x219, smaller than the area", "OddSmaller32Bit", 333, 219, 32},
};

void PrintTo(const StartPicture& kind, std::ostream* os) {
    *os << kind.name;
}

Bitmap bandedPicture(const StartPicture& kind) {
    Bitmap picture(kind.width, kind.height, kind.bitsPerPixel);
    if (kind.bitsPerPixel <= 8) {
        std::vector<graphics::Rgb> palette(256, {90, 90, 90});
        palette[0] = {255, 255, 255};
        palette[1] = {0, 0, 0};
        palette[2] = {255, 0, 0};
        palette[3] = {0, 128, 0};
        picture.setPalette(palette);
    }
    const graphics::Rgb bands[] = {{255, 255, 255}, {255, 0, 0}, {255, 255, 255}, {0, 128, 0}};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); x += 7)
            picture.fillSpan(y, x, std::min(x + 7, picture.width()),
                             picture.encode(bands[((x + y) / 7) % 4]));
    return picture;
}

enum class Act {
    StrokeLeft,     // press, moves and release of the left button on the painting
    StrokeRight,    // the same with the right button, elsewhere
    StrokeOutAndIn, // left, out of the window under capture and back
    ClearPicture,   // press and release on the clear picture
    ClearMenu,      // File > Clear Current Painting
    UndoMenu,       // Edit > Undo, whether enabled or not (Ctrl+Z takes this path)
    RedoMenu,
    UndoPicture, // press and release on the undo picture
    RedoPicture,
    Swap,         // press and release on the first thumbnail
    Dot,          // a press and release at a new place: a step of one dot
    HundredDots,  // a hundred of them
    HundredUndos, // the undo picture pressed a hundred times
    HundredRedos,
};

struct Action {
    Act act;
    // The painting after the action: a number not seen before names a new
    // picture, one seen before must be matched byte for byte. 0 is the start.
    std::size_t state;
    bool canUndo;
    bool canRedo;
};

struct Sequence {
    const char* name;
    const char* id; // the test's name
    std::vector<Action> actions;
};

const Sequence sequences[] = {
    {"strokes of either button undone and redone, by menu and picture",
     "StrokesUndoneAndRedone",
     {{Act::StrokeLeft, 1, true, false},
      {Act::StrokeRight, 2, true, false},
      {Act::UndoMenu, 1, true, true},
      {Act::UndoPicture, 0, false, true},
      {Act::UndoPicture, 0, false, true},
      {Act::UndoMenu, 0, false, true},
      {Act::RedoPicture, 1, true, true},
      {Act::RedoMenu, 2, true, false},
      {Act::RedoMenu, 2, true, false},
      {Act::RedoPicture, 2, true, false}}},
    {"a clear by the picture or the menu is undone, the drawing comes back",
     "ClearsUndone",
     {{Act::StrokeLeft, 1, true, false},
      {Act::ClearPicture, 2, true, false},
      {Act::UndoPicture, 1, true, true},
      {Act::RedoMenu, 2, true, false},
      {Act::UndoMenu, 1, true, true},
      {Act::StrokeOutAndIn, 3, true, false},
      {Act::ClearMenu, 4, true, false},
      {Act::ClearMenu, 4, true, false}, // a clear of a clear page is no step
      {Act::UndoMenu, 3, true, true},
      {Act::UndoMenu, 1, true, true},
      {Act::UndoMenu, 0, false, true}}},
    {"a stroke out of the window and back is one step",
     "StrokeOutAndBack",
     {{Act::StrokeOutAndIn, 1, true, false},
      {Act::UndoPicture, 0, false, true},
      {Act::RedoPicture, 1, true, false}}},
    {"a new stroke after undo drops the redo steps",
     "NewStrokeDropsRedo",
     {{Act::StrokeLeft, 1, true, false},
      {Act::StrokeRight, 2, true, false},
      {Act::ClearPicture, 3, true, false},
      {Act::UndoPicture, 2, true, true},
      {Act::UndoPicture, 1, true, true},
      {Act::StrokeOutAndIn, 4, true, false},
      {Act::RedoPicture, 4, true, false},
      {Act::RedoMenu, 4, true, false},
      {Act::UndoPicture, 1, true, true},
      {Act::UndoPicture, 0, false, true},
      {Act::RedoPicture, 1, true, true},
      {Act::RedoPicture, 4, true, false}}},
    {"a swap ends the history and a second swap brings the painting back",
     "SwapEndsHistory",
     {{Act::StrokeLeft, 1, true, false},
      {Act::ClearMenu, 2, true, false},
      {Act::UndoMenu, 1, true, true},
      // The empty slot gives a page as white as the clear did.
      {Act::Swap, 2, false, false},
      {Act::UndoPicture, 2, false, false},
      {Act::RedoPicture, 2, false, false},
      {Act::StrokeRight, 3, true, false},
      {Act::Swap, 1, false, false},
      {Act::UndoMenu, 1, false, false}}},
    {"the hundred-step cap drops the oldest step",
     "HundredStepCap",
     {{Act::Dot, 1, true, false},
      {Act::HundredDots, 2, true, false},
      {Act::HundredUndos, 1, false, true},
      {Act::UndoPicture, 1, false, true},
      {Act::HundredRedos, 2, true, false},
      {Act::Dot, 3, true, false},
      {Act::UndoMenu, 2, true, true}}},
};

void PrintTo(const Sequence& sequence, std::ostream* os) {
    *os << sequence.name;
}

class UndoTest : public MainScreenTest {
protected:
    // A start as after a close: no journal of the case before.
    void startWith(const StartPicture& kind) {
        end();
        std::filesystem::remove(folder.file("LastBMP.journal"));
        if (kind.width != 0)
            storage::files::writeAtomically(folder.file("LastBMP.bmp"),
                                            graphics::bmp::write(bandedPicture(kind)));
        start();
        mainScreen().window().setRepaintListener(
            [this](const Rect& r) { repainted = repainted.united(r); });
    }

    const Bitmap& picture() { return *mainScreen().painting().picture(); }

    void click(Point p, PointerButton b = PointerButton::Left) {
        press(p, b, Held::of(b));
        release(p, b);
    }
    void choose(const char* item) { mainScreen().window().menu.find(item)->onChoose(); }
    void dot() {
        const int n = dots++;
        // Apart, and all on the smallest start picture.
        const Point at{10 + (n % 25) * 12, 10 + (n / 25) * 12};
        pressOnPainting(at.x, at.y);
        release({paintingOrigin.x + at.x, paintingOrigin.y + at.y}, PointerButton::Left);
    }

    void perform(Act act) {
        switch (act) {
        case Act::StrokeLeft:
            pressOnPainting(100, 100);
            moveOnPainting(300, 160, Held::Left);
            moveOnPainting(250, 400, Held::Left);
            return release({paintingOrigin.x + 250, paintingOrigin.y + 400}, PointerButton::Left);
        case Act::StrokeRight:
            pressOnPainting(320, 30, PointerButton::Right);
            moveOnPainting(60, 200, Held::Right);
            moveOnPainting(560, 500, Held::Right);
            return release({paintingOrigin.x + 560, paintingOrigin.y + 500}, PointerButton::Right);
        case Act::StrokeOutAndIn:
            pressOnPainting(200, 150);
            moveOnPainting(590, 230, Held::Left);
            move({900, 300}, Held::Left); // outside the window
            move({900, -40}, Held::Left);
            moveOnPainting(100, 50, Held::Left);
            return release({paintingOrigin.x + 100, paintingOrigin.y + 50}, PointerButton::Left);
        case Act::ClearPicture:
            return click(clearButton);
        case Act::ClearMenu:
            return choose("clearItem");
        case Act::UndoMenu:
            return choose("undoItem");
        case Act::RedoMenu:
            return choose("redoItem");
        case Act::UndoPicture:
            return click(undoButton);
        case Act::RedoPicture:
            return click(redoButton);
        case Act::Swap:
            return click(thumbnail1);
        case Act::Dot:
            return dot();
        case Act::HundredDots:
            for (int i = 0; i < 100; ++i)
                dot();
            return;
        case Act::HundredUndos:
            for (int i = 0; i < 100; ++i)
                click(undoButton);
            return;
        case Act::HundredRedos:
            for (int i = 0; i < 100; ++i)
                click(redoButton);
            return;
        }
    }

    // What the Edit menu and the two pictures offer.
    void expectOffers(bool canUndo, bool canRedo) {
        EXPECT_EQ(mainScreen().window().menu.find("undoItem")->enabled, canUndo);
        EXPECT_EQ(mainScreen().window().menu.find("redoItem")->enabled, canRedo);
        EXPECT_TRUE(samePicture(*controls().undoButton.picture(),
                                canUndo ? pictures.undo : pictures.undoGreyed))
            << "undo picture greyed: " << !canUndo;
        EXPECT_TRUE(samePicture(*controls().redoButton.picture(),
                                canRedo ? pictures.redo : pictures.redoGreyed))
            << "redo picture greyed: " << !canRedo;
    }

    const app::layout::ButtonPictures pictures = app::layout::decodeButtonPictures();
    Rect repainted;
    int dots = 0;
};

// Every sequence on every start picture, each pair a test of its own, so that
// the long table runs spread over the processors.
class UndoSequenceTest : public UndoTest,
                         public ::testing::WithParamInterface<std::tuple<StartPicture, Sequence>> {
};

TEST_P(UndoSequenceTest, GivesTheExactPaintingOfEachStep) {
    const auto& [kind, sequence] = GetParam();
    SCOPED_TRACE(std::string(kind.name) + ": " + sequence.name);
    startWith(kind);
    expectOffers(false, false);
    std::vector<Bitmap> states{picture()};
    Bitmap screenBefore = screen();
    for (std::size_t i = 0; i < sequence.actions.size(); ++i) {
        SCOPED_TRACE("action " + std::to_string(i));
        const Action& action = sequence.actions[i];
        repainted = {};
        perform(action.act);
        if (action.state == states.size()) {
            EXPECT_FALSE(samePicture(picture(), states.back())) << "nothing changed";
            states.push_back(picture());
        } else {
            ASSERT_LT(action.state, states.size());
            EXPECT_TRUE(samePicture(picture(), states[action.state]));
        }
        expectOffers(action.canUndo, action.canRedo);
        // Whatever changed on the screen was repainted.
        Bitmap screenAfter = screen();
        const Rect changed = differing(screenBefore, screenAfter);
        EXPECT_EQ(changed.intersected(repainted), changed);
        screenBefore = std::move(screenAfter);
    }
}

std::string testName(const ::testing::TestParamInfo<UndoSequenceTest::ParamType>& info) {
    return std::string(std::get<StartPicture>(info.param).id) + "_" +
           std::get<Sequence>(info.param).id;
}

INSTANTIATE_TEST_SUITE_P(EveryStartPicture, UndoSequenceTest,
                         ::testing::Combine(::testing::ValuesIn(startPictures),
                                            ::testing::ValuesIn(sequences)),
                         testName);

TEST_F(UndoTest, UndoLeavesColourWidthAndPenAsTheyAre) {
    startWith(startPictures[0]);
    move({30, 65 + 128 + 5});  // red
    move({65 + 412 + 5, 600}); // width 16
    perform(Act::StrokeLeft);
    move(undoButton);
    click(undoButton);
    // The click moved the pen along the top edge; undo did not move it back.
    EXPECT_EQ(mainScreen().painting().penPosition(), (Point{undoButton.x - 65, 0}));
    choose("redoItem");
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::red);
    EXPECT_EQ(mainScreen().painting().lineWidth(), 16);
    EXPECT_EQ(paintingPixel(300, 160), graphics::colours::red.resolve());
}

TEST_F(UndoTest, AGreyedPictureDoesNothingOnRelease) {
    startWith(startPictures[1]);
    const Bitmap start = picture();
    click(undoButton);
    click(redoButton);
    EXPECT_TRUE(samePicture(picture(), start));
    expectOffers(false, false);
}

TEST_F(UndoTest, UndoAndRedoPicturesKeepTheirOwnClickFlags) {
    struct Case {
        const char* name;
        PointerButton button;
        Point pressAt;
        std::vector<Point> path; // moves with the button held
        Point releaseAt;
        bool acts; // whether the release undid (redid) a step
    };
    const Case cases[] = {
        {"a left click", PointerButton::Left, undoButton, {}, undoButton, 1},
        {"a left press dragged over the painting and back: the capture keeps the flag",
         PointerButton::Left,
         undoButton,
         {{300, 300}, undoButton},
         undoButton,
         1},
        // The middle button draws nothing on the way.
        {"a middle press dragged over the painting and back",
         PointerButton::Middle,
         undoButton,
         {{300, 300}, undoButton},
         undoButton,
         0},
        {"a right press dragged over the clear picture and back",
         PointerButton::Right,
         undoButton,
         {clearButton, undoButton},
         undoButton,
         0},
        {"a right press moved about on the undo picture",
         PointerButton::Right,
         undoButton,
         {{100, 10}, {150, 60}},
         {150, 60},
         1},
        {"a right press released over the redo picture",
         PointerButton::Right,
         undoButton,
         {},
         redoButton,
         0},
        {"a right press on redo dragged over undo and back",
         PointerButton::Right,
         redoButton,
         {undoButton, redoButton},
         redoButton,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(startPictures[0]);
        const Bitmap start = picture();
        perform(Act::StrokeLeft);
        const Bitmap drawn = picture();
        perform(Act::StrokeRight);
        const Bitmap drawnTwice = picture();
        const bool redoing = c.pressAt == redoButton;
        if (redoing) {
            click(undoButton);
            click(undoButton);
            move(background);
        }
        const Held held = Held::of(c.button);
        press(c.pressAt, c.button, held);
        EXPECT_TRUE(mainScreen().clickFlags()[redoing ? app::redoRow : app::undoRow]);
        for (const Point& p : c.path)
            move(p, held);
        release(c.releaseAt, c.button);
        const Bitmap& unchanged = redoing ? start : drawnTwice;
        EXPECT_TRUE(samePicture(picture(), c.acts ? drawn : unchanged));
    }
}

TEST_F(UndoTest, ADoubleClickUndoesTwiceAndRedoesTwice) {
    startWith(startPictures[2]);
    const Bitmap start = picture();
    perform(Act::StrokeLeft);
    perform(Act::ClearPicture);
    const Bitmap cleared = picture();
    press(undoButton, PointerButton::Left, Held::Left);
    release(undoButton, PointerButton::Left);
    press(undoButton, PointerButton::Left, Held::Left, true);
    release(undoButton, PointerButton::Left);
    EXPECT_TRUE(samePicture(picture(), start));
    press(redoButton, PointerButton::Left, Held::Left);
    release(redoButton, PointerButton::Left);
    press(redoButton, PointerButton::Left, Held::Left, true);
    release(redoButton, PointerButton::Left);
    EXPECT_TRUE(samePicture(picture(), cleared));
}

TEST_F(UndoTest, MovesOverTheUndoAndRedoPicturesPutThePenOnTheTopEdge) {
    startWith(startPictures[0]);
    press(clearButton, PointerButton::Middle, Held::Middle);
    for (const Point at : {Point{100, 10}, Point{158, 63}, Point{571, 0}, Point{634, 40}}) {
        SCOPED_TRACE(at.x);
        move(at);
        EXPECT_EQ(mainScreen().painting().penPosition(), (Point{at.x - 65, 0}));
        // The clear picture's flag went with the move.
        EXPECT_FALSE(mainScreen().clickFlags()[app::clearRow]);
    }
}

TEST_F(UndoTest, TheUndoPictureLooksPressedWhileArmedUnderThePointer) {
    startWith(startPictures[0]);
    perform(Act::StrokeLeft);
    const ui::Image& undo = controls().undoButton;
    const ui::Image& redo = controls().redoButton;
    EXPECT_FALSE(undo.pressed());
    press(undoButton, PointerButton::Left, Held::Left);
    EXPECT_TRUE(undo.pressed());
    EXPECT_FALSE(redo.pressed());
    move({undoButton.x, 300}, Held::Left); // over the painting, under the capture
    EXPECT_FALSE(undo.pressed());
    EXPECT_TRUE(mainScreen().clickFlags()[app::undoRow]);
    move({-50, 32}, Held::Left); // outside the window
    EXPECT_FALSE(undo.pressed());
    move({150, 50}, Held::Left); // back over it
    EXPECT_TRUE(undo.pressed());
    release({150, 50}, PointerButton::Left);
    EXPECT_FALSE(undo.pressed());

    // A right press captures nothing: a move over the painting disarms it.
    perform(Act::StrokeLeft);
    press(undoButton, PointerButton::Right, Held::Right);
    EXPECT_TRUE(undo.pressed());
    moveOnPainting(300, 300, Held::Right);
    EXPECT_FALSE(undo.pressed());
    move(undoButton, Held::Right);
    EXPECT_FALSE(undo.pressed()); // disarmed, so not pressed again
    release(undoButton, PointerButton::Right);
    EXPECT_FALSE(undo.pressed());
    EXPECT_FALSE(redo.pressed());

    // A greyed picture can do nothing and does not look pressed; the redo
    // picture the undos just enabled does.
    for (int stroke = 0; stroke < 2; ++stroke) {
        press(undoButton, PointerButton::Left, Held::Left);
        release(undoButton, PointerButton::Left);
    }
    press(undoButton, PointerButton::Left, Held::Left);
    EXPECT_FALSE(undo.pressed()) << "nothing left to undo";
    release(undoButton, PointerButton::Left);
    press(redoButton, PointerButton::Left, Held::Left);
    EXPECT_TRUE(redo.pressed());
    release(redoButton, PointerButton::Left);
}

TEST_F(UndoTest, ThePressedLookShowsOnTheScreen) {
    startWith(startPictures[0]);
    const Bitmap normal = screen();
    press(clearButton, PointerButton::Left, Held::Left);
    const Bitmap pressed = screen();
    const Rect changed = differing(normal, pressed);
    EXPECT_FALSE(changed.empty());
    EXPECT_EQ(changed.intersected({0, 0, 65, 65}), changed); // only the clear picture changed
    move(background, Held::Left);
    EXPECT_TRUE(differing(normal, screen()).empty());
    move(clearButton, Held::Left);
    EXPECT_TRUE(differing(pressed, screen()).empty());
    release(clearButton, PointerButton::Left);
    EXPECT_TRUE(differing(normal, screen()).empty());
}

TEST_F(UndoTest, ACloseAfterUndoSavesThePaintingAsItIsAndNoHistorySurvives) {
    startWith(startPictures[1]);
    const Bitmap banded = picture();
    perform(Act::StrokeLeft);
    const Bitmap drawn = picture();
    perform(Act::ClearPicture);
    click(undoButton);
    ASSERT_TRUE(samePicture(picture(), drawn));
    ASSERT_TRUE(close());
    const Bitmap saved = graphics::bmp::read(storage::files::readAll(folder.file("LastBMP.bmp")));
    EXPECT_TRUE(samePicture(saved, drawn));
    std::set<std::string> files;
    for (const fs::directory_entry& file : fs::directory_iterator(folder.path()))
        files.insert(file.path().filename().string());
    EXPECT_EQ(files, std::set<std::string>{"LastBMP.bmp"});

    start();
    EXPECT_TRUE(samePicture(picture(), drawn));
    expectOffers(false, false);
    click(undoButton);
    choose("undoItem");
    EXPECT_TRUE(samePicture(picture(), drawn));
    EXPECT_FALSE(samePicture(picture(), banded));
}

} // namespace
} // namespace apptest
