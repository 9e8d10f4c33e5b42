// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Access menu's modes through the window: dwell clicks and choices, the
// pause picture, Click to Draw and the keys' pointer, driven headless through
// the same router the host feeds, with a clock the tests move on.
#include "app/access_input.h"
#include "main_screen_fixture.h"

#include <memory>

namespace apptest {
namespace {

using app::AccessModes;
using graphics::Point;
using std::chrono::milliseconds;
using ui::Held;
using ui::PointerButton;

// A window point inside the pause button's picture. When dwelling is off, controlAt returns the
// window here, not the button.
constexpr Point pausePicture{698, 610};
// Works out to (32, 225); the tests expect hovering or dwelling there to make red the painting
// colour.
constexpr Point redSwatch{32, 65 + 2 * 64 + 32};

// The painting's top-left corner in window coordinates, so onPainting(100, 100) is the window
// point (165, 165).
constexpr Point paintingAt{65, 65};

Point onPainting(int x, int y) {
    return {paintingAt.x + x, paintingAt.y + y};
}

// Drives the main screen through AccessInput instead of straight through the router. The clock is
// the member `now`, which only moves when a test adds to it, so every timing is exact.
class AccessTest : public MainScreenTest {
protected:
    void SetUp() override {
        start();
        // AccessInput needs the router and the main screen that start() builds, so it is made
        // after start(). Its clock lambda reads `now` at each call.
        access = std::make_unique<app::AccessInput>(router(), mainScreen(), [this] { return now; });
        // Choices made in the Access menu reach AccessInput through this hook. The menu test
        // replaces it with a counter.
        mainScreen().onAccessChosen = [this] { access->modesChanged(); };
    }

    // Sets the modes on the main screen and then calls modesChanged directly, since setting them
    // does not go through onAccessChosen.
    void use(AccessModes modes) {
        mainScreen().setAccessModes(modes);
        access->modesChanged();
    }
    void useDwell() { use({.dwell = true}); }

    // A move with no button held, as a plain hover.
    void to(Point p) { access->move({.position = p, .held = {}}); }
    // Time passes with the pointer still, the host's timer calling in as it
    // asks to.
    void wait(milliseconds time) {
        // Advances in 10 ms steps and ticks only while nextWake asks for it, as the host's timer
        // would. wait(second) is therefore 100 steps.
        for (milliseconds passed{0}; passed < time; passed += step) {
            now += step;
            if (access->nextWake())
                access->tick();
        }
    }
    void rest(Point p, milliseconds time) {
        to(p);
        wait(time);
    }
    // Moves in steps of `by` pixels along a row, 10 ms apart.
    void slide(Point from, Point toPoint, int by = 4) {
        // Only x changes; y stays at from.y. Sliding from 100 to 200 by 4 visits x = 100, 104, …,
        // 196, which is 25 moves taking 250 ms, and then lands exactly on toPoint. The product
        // test stops the loop before it overshoots in either direction.
        const int direction = from.x < toPoint.x ? by : -by;
        for (Point p = from; (toPoint.x - p.x) * direction > 0; p.x += direction) {
            to(p);
            now += step;
        }
        to(toPoint);
    }
    void click(Point p, PointerButton b = PointerButton::Left) {
        // The press carries its own button as held and the release carries none, as a real click
        // would.
        access->press({.position = p, .button = b, .held = Held::of(b)});
        access->release({.position = p, .button = b, .held = {}});
    }
    bool blackAlong(int y, int x0, int x1) {
        // Both ends are inclusive.
        for (int x = x0; x <= x1; ++x)
            if (paintingPixel(x, y) != black)
                return false;
        return true;
    }
    // Undoes every step; returns how many there were.
    int undoAll() {
        int steps = 0;
        // Each successful undo counts as one step, so the result is the number of undo steps that
        // were recorded.
        for (; mainScreen().painting().canUndo(); ++steps)
            mainScreen().undo();
        return steps;
    }
    void drawDot(Point painting) {
        // Draws straight on the painting, bypassing AccessInput, so it leaves one undo step and
        // does not disturb dwelling.
        mainScreen().painting().beginStroke(painting);
        mainScreen().painting().endStroke();
    }

    // Every wait and slide moves time by this amount.
    static constexpr milliseconds step{10};
    static constexpr milliseconds second{1000};
    // Starts at the clock's epoch in every test.
    app::Clock::time_point now{};
    std::unique_ptr<app::AccessInput> access;
};

// A rest of 980 ms followed by moving away must not click, while a full second on Clear must. The
// tests therefore treat one second as the dwell time when none is chosen.
TEST_F(AccessTest, ADwellOnClearClearsAndAShorterRestDoesNot) {
    useDwell();
    drawDot({10, 10});
    rest(clearButton, second - 2 * step);
    to(onPainting(300, 300)); // away before the time is up
    wait(second);
    EXPECT_EQ(paintingPixel(10, 10), black);
    rest(clearButton, second);
    EXPECT_EQ(paintingPixel(10, 10), white);
}

// Four seconds on Clear give exactly one click: undoAll finds the dot and a single clear. Leaving
// for one step and returning arms the timer again.
TEST_F(AccessTest, AfterADwellClickTheStillPointerIsIdleAndClicksNoMore) {
    useDwell();
    drawDot({10, 10});
    rest(clearButton, 4 * second);
    EXPECT_FALSE(access->nextWake()) << "no timer while the pointer rests after a click";
    EXPECT_FALSE(access->progress());
    EXPECT_EQ(undoAll(), 2) << "the dot and one clear";
    // Leaving the circle and coming back dwells again.
    rest(onPainting(300, 300), step);
    to(clearButton);
    EXPECT_TRUE(access->nextWake());
}

// While Left is held the dwell timer never starts, so two seconds over Clear click nothing and the
// dot survives.
TEST_F(AccessTest, NoDwellClicksWhileAButtonIsHeld) {
    useDwell();
    drawDot({10, 10});
    access->press({.position = onPainting(300, 300), .held = Held::Left});
    access->move({.position = clearButton, .held = Held::Left});
    wait(2 * second);
    EXPECT_FALSE(access->nextWake());
    access->release({.position = clearButton, .held = {}});
    EXPECT_EQ(paintingPixel(10, 10), black);
}

// The first dwell opens a line and leaves a dot, the slide draws it, and the second dwell closes
// it. Later movement draws nothing, and undoAll finds one step. 600 * 512 is the painting's whole
// pixel count, so after undoing everything is white.
TEST_F(AccessTest, TwoDwellsOnThePaintingDrawOneLineAndNothingAfter) {
    useDwell();
    rest(onPainting(100, 100), second);
    EXPECT_EQ(paintingPixel(100, 100), black) << "the first dwell leaves a dot";
    slide(onPainting(100, 100), onPainting(200, 100));
    rest(onPainting(200, 100), second);
    EXPECT_TRUE(blackAlong(100, 100, 200));
    EXPECT_FALSE(access->lineOpen());
    slide(onPainting(200, 100), onPainting(300, 100));
    rest(onPainting(300, 100), second / 2);
    EXPECT_EQ(paintingPixel(250, 100), white) << "nothing drawn after the second dwell";
    EXPECT_EQ(undoAll(), 1);
    EXPECT_EQ(countPaintingPixels(white), 600 * 512);
}

TEST_F(AccessTest, APassAcrossASwatchKeepsTheColourAndARestChoosesIt) {
    useDwell();
    // A glance: in and out within a few moves.
    to({32, redSwatch.y - 40});
    now += step;
    to(redSwatch);
    now += step;
    to({32, redSwatch.y + 40});
    now += step;
    to(onPainting(300, 300));
    wait(second / 4);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black);
    // 490 ms is one step short of half the dwell time; the single extra step then chooses red.
    rest(redSwatch, second / 2 - step);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black) << "not yet half";
    wait(step);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::red) << "half the dwell time";
}

TEST_F(AccessTest, WithoutDwellingHoveringChoosesAndThePausePictureIsHidden) {
    // With dwelling off the pause button is not found at its picture; turning dwelling on makes it
    // the control there.
    EXPECT_EQ(router().controlAt(pausePicture), &mainScreen().window());
    to(redSwatch);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::red);
    useDwell();
    EXPECT_EQ(router().controlAt(pausePicture), &controls().pauseButton);
}

TEST_F(AccessTest, ThePausePictureStopsAndResumesDwelling) {
    useDwell();
    drawDot({10, 10});
    const graphics::Bitmap* playing = controls().pauseButton.picture();
    // Resting on the picture toggles the pause. While paused, rests on Clear and on the swatch
    // change nothing.
    rest(pausePicture, second);
    EXPECT_TRUE(mainScreen().dwellPaused());
    EXPECT_NE(controls().pauseButton.picture(), playing) << "it shows that it is paused";
    rest(clearButton, 2 * second);
    rest(redSwatch, 2 * second);
    EXPECT_EQ(paintingPixel(10, 10), black);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black);
    rest(pausePicture, second);
    EXPECT_FALSE(mainScreen().dwellPaused());
    EXPECT_EQ(controls().pauseButton.picture(), playing);
    // A mouse click does the same.
    click(pausePicture);
    EXPECT_TRUE(mainScreen().dwellPaused());
    click(pausePicture);
    EXPECT_FALSE(mainScreen().dwellPaused());
    rest(clearButton, second);
    EXPECT_EQ(paintingPixel(10, 10), white);
}

TEST_F(AccessTest, ClickToDrawLinesStartAndEndWithPressesAndAreSingleSteps) {
    use({.clickToDraw = true});
    // Each button in turn opens a line with a click, and a later click of the same button closes
    // it; every line is one undo step.
    for (const PointerButton b :
         {PointerButton::Left, PointerButton::Right, PointerButton::Middle}) {
        click(onPainting(100, 100), b);
        slide(onPainting(100, 100), onPainting(200, 100));
        // The release of the pressing button ends nothing; a press does.
        access->release(
            {.position = onPainting(200, 100), .button = PointerButton::Left, .held = {}});
        slide(onPainting(200, 100), onPainting(250, 100));
        click(onPainting(250, 100), b);
        to(onPainting(250, 200));
        EXPECT_TRUE(blackAlong(100, 100, 250));
        EXPECT_EQ(paintingPixel(250, 150), white) << "nothing after the line ended";
        EXPECT_EQ(undoAll(), 1);
    }
}

TEST_F(AccessTest, AnOpenLineEndsWithEscapeOrAPressOnAPictureButton) {
    use({.clickToDraw = true});
    click(onPainting(100, 100));
    slide(onPainting(100, 100), onPainting(140, 100));
    // Ends the line without a press, so the later move down leaves (140, 150) white.
    access->endOpenLine();
    to(onPainting(140, 200));
    EXPECT_EQ(paintingPixel(140, 150), white);
    // This click opens a new line, and the press on Clear closes it before clearing. That is why
    // nothing is left and later moves draw nothing.
    click(onPainting(300, 300));
    to(onPainting(340, 300));
    click(clearButton);
    EXPECT_FALSE(access->lineOpen());
    EXPECT_EQ(countPaintingPixels(white), 600 * 512) << "cleared, the line ended first";
    to(onPainting(300, 400));
    EXPECT_EQ(countPaintingPixels(white), 600 * 512);
}

TEST_F(AccessTest, AClickToDrawLineLeavingThePaintingContinuesFromItsBorder) {
    use({.clickToDraw = true});
    click(onPainting(100, 100));
    // In window coordinates the swatch is painting point (-33, 160), which lies outside the
    // painting's left edge.
    to(redSwatch); // off the painting, over a swatch
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black)
        << "an open line chooses no colour, as a held button";
    to(onPainting(100, 160));
    // 225 - 65 = 160, so this checks that the line reached x = 0 at the swatch's height while the
    // pointer was off the painting.
    EXPECT_EQ(paintingPixel(0, redSwatch.y - paintingAt.y), black)
        << "the line goes on from the border";
    click(onPainting(100, 160));
    EXPECT_EQ(undoAll(), 1) << "the whole line is one step";
}

TEST_F(AccessTest, KeysMoveThePointerAndClickWithIt) {
    use({.keysMovePointer = true});
    // The first key click opens a line at (100, 100). Ten moves of 4 take it to x = 140, the
    // second click closes it, and the 16-pixel drop draws nothing.
    access->placePointer(onPainting(100, 100));
    access->clickKeyPointer();
    for (int i = 0; i < 10; ++i)
        access->moveKeyPointer({4, 0});
    access->clickKeyPointer();
    access->moveKeyPointer({0, 16});
    EXPECT_EQ(access->pointer(), onPainting(140, 116));
    EXPECT_TRUE(blackAlong(100, 100, 140));
    EXPECT_EQ(paintingPixel(140, 110), white);
    EXPECT_EQ(undoAll(), 1);
    // Hovering with it chooses colours; a click on a picture button acts.
    access->placePointer({redSwatch.x - 4, redSwatch.y});
    access->moveKeyPointer({4, 0});
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::red);
    drawDot({10, 10});
    access->placePointer(clearButton);
    access->clickKeyPointer();
    EXPECT_EQ(paintingPixel(10, 10), white);
    // It stays inside the window.
    access->placePointer({2, 2});
    // (2, 2) moved by (-16, -16) would be (-14, -14); the pointer is clamped to (0, 0) instead.
    access->moveKeyPointer({-16, -16});
    EXPECT_EQ(access->pointer(), (Point{0, 0}));
}

TEST_F(AccessTest, WithEveryModeOffEventsPassUnchanged) {
    // With no mode on, the press, move and release draw an ordinary stroke, and resting schedules
    // no timer.
    access->press({.position = onPainting(100, 100), .held = Held::Left});
    access->move({.position = onPainting(150, 100), .held = Held::Left});
    access->release({.position = onPainting(150, 100), .held = {}});
    to(onPainting(150, 200));
    EXPECT_TRUE(blackAlong(100, 100, 150));
    EXPECT_EQ(paintingPixel(150, 150), white);
    rest(onPainting(150, 200), 3 * second);
    EXPECT_FALSE(access->nextWake());
    EXPECT_EQ(undoAll(), 1);
}

TEST_F(AccessTest, TheAccessMenuSitsBetweenEditAndAboutAndChecksWhatIsOn) {
    const auto& bar = mainScreen().window().menu.items;
    std::vector<std::string> names;
    for (const ui::MenuItem& item : bar)
        names.push_back(item.name);
    // The menu bar order, by item name.
    ASSERT_EQ(names, (std::vector<std::string>{"fileMenu", "editMenu", "accessMenu", "aboutItem"}));
    ui::MenuItem& menu = *mainScreen().window().menu.find("accessMenu");
    int chosen = 0;
    // Replaces the fixture's hook so that each menu choice is counted instead of forwarded.
    mainScreen().onAccessChosen = [&] { ++chosen; };
    menu.find("dwellItem")->onChoose();
    menu.find("dwellTime1500")->onChoose();
    menu.find("keysMovePointerItem")->onChoose();
    EXPECT_EQ(chosen, 3);
    // Only the three chosen options differ from the defaults; the dwell time of 1500 ms replaces
    // whichever time was set before.
    const AccessModes expected{.dwell = true,
                               .dwellTime = milliseconds(1500),
                               .clickToDraw = false,
                               .keysMovePointer = true};
    EXPECT_EQ(mainScreen().accessModes(), expected);
    for (const char* name : {"dwellItem", "dwellTime1500", "keysMovePointerItem"})
        EXPECT_TRUE(menu.find(name)->checked) << name;
    for (const char* name : {"dwellTime1000", "dwellTime500", "clickToDrawItem"})
        EXPECT_FALSE(menu.find(name)->checked) << name;
    EXPECT_FALSE(controls().pauseButton.hidden());
    // Choosing Dwell again turns dwelling off, which hides the pause button.
    menu.find("dwellItem")->onChoose();
    EXPECT_TRUE(controls().pauseButton.hidden());
}

} // namespace
} // namespace apptest
