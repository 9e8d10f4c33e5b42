// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A long seeded run of random pointer events and menu commands through the
// router, checked after every event against a model of the window: where the
// pointer is captured, the click flags, the canvas pen, the marks of the palette
// and the width picker, the pictures parked in the slots and the painting.
// QUARVEL_SOAK_EVENTS sets the length (50,000 by default), QUARVEL_SOAK_SEED
// the seed, so a failure can be replayed.
#include "main_screen_fixture.h"

#include "graphics/bmp.h"
#include "storage/files.h"
#include "storage/slot_files.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <utility>

namespace apptest {
namespace {

using app::previewTable;
using app::slotTable;
using app::swatchTable;
using graphics::Bitmap;
using graphics::Point;
using ui::Held;
using ui::PointerButton;
namespace fs = std::filesystem;

constexpr int clientWidth = 731;
constexpr int clientHeight = 642;
constexpr Point paintingAt{65, 65};
constexpr int paintingWidth = 600;
constexpr int paintingHeight = 512;
constexpr int buttonSize = 64;

bool inside(Point p, int left, int top, int width, int height) {
    return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
}

// What lies under a client point, worked out from the layout on its own so that
// the router's hit testing is checked rather than reused.
enum class Kind : std::uint8_t {
    Outside,
    Bevel,
    Painting,
    PictureButton, // index: row of app::pictureButtonTable
    TopStrip,
    Swatch,  // index: row of swatchTable
    Preview, // index: row of previewTable
    BottomStrip,
    Background,
};

struct Place {
    Kind kind = Kind::Outside;
    std::size_t index = 0;
};

// The left edge of a thumbnail or a width preview in its strip.
int cellLeft(std::size_t i) {
    return 124 + 72 * static_cast<int>(i);
}

Place placeAt(Point p) {
    if (!inside(p, 0, 0, clientWidth, clientHeight))
        return {Kind::Outside};
    // The four one-pixel lines around the painting.
    if (((p.x == 64 || p.x == 666) && p.y >= 64 && p.y <= 577) ||
        ((p.y == 64 || p.y == 577) && p.x >= 64 && p.x <= 665))
        return {Kind::Bevel};
    if (inside(p, paintingAt.x, paintingAt.y, paintingWidth, paintingHeight))
        return {Kind::Painting};
    if (inside(p, 0, 0, buttonSize, buttonSize))
        return {Kind::PictureButton, app::clearRow};
    if (inside(p, 666, 0, buttonSize, buttonSize))
        return {Kind::PictureButton, app::stopRow};
    if (inside(p, 65, 0, paintingWidth, buttonSize)) {
        // Undo and redo at strip x 30 and 506.
        if (inside(p, 65 + 30, 0, buttonSize, buttonSize))
            return {Kind::PictureButton, app::undoRow};
        if (inside(p, 65 + 506, 0, buttonSize, buttonSize))
            return {Kind::PictureButton, app::redoRow};
        for (std::size_t i = 0; i < slotTable.size(); ++i)
            if (inside(p, 65 + cellLeft(i), 0, buttonSize, buttonSize))
                return {Kind::PictureButton, app::firstSlotRow + i};
        return {Kind::TopStrip};
    }
    if (inside(p, 65, 578, paintingWidth, buttonSize)) {
        for (std::size_t i = 0; i < previewTable.size(); ++i)
            if (inside(p, 65 + cellLeft(i), 578, buttonSize, buttonSize))
                return {Kind::Preview, i};
        return {Kind::BottomStrip};
    }
    const auto row = static_cast<std::size_t>((p.y - 65) / buttonSize);
    if (inside(p, 0, 65, buttonSize, paintingHeight))
        return {Kind::Swatch, row};
    if (inside(p, 667, 65, buttonSize, paintingHeight))
        return {Kind::Swatch, 8 + row};
    return {Kind::Background};
}

enum class Action : std::uint8_t { None, Clear, Swap, Close, Undo, Redo };

// What an event must do beyond the window model itself.
struct Outcome {
    bool draws = false; // the painting may change; its line's ends then hold the drawing colour
    std::array<Point, 2> lineEnds{};
    Action action = Action::None;
    std::size_t slot = 0;

    static Outcome line(Point from, Point to) { return {true, {from, to}, Action::None, 0}; }
    static Outcome act(Action action, std::size_t slot = 0) { return {false, {}, action, slot}; }
};

// What the window must hold apart from its pictures.
struct WindowModel {
    std::optional<Place> captured;
    app::ClickFlags flags{};
    graphics::Colour colour = graphics::colours::black;
    int width = 4;
    Point pen{0, 0};

    Place receiver(Point p) const { return captured ? *captured : placeAt(p); }

    Outcome press(Point p, PointerButton button) {
        const Place to = receiver(p);
        if (to.kind == Kind::Outside)
            return {};
        if (button == PointerButton::Left)
            captured = to;
        if (to.kind == Kind::PictureButton)
            flags[to.index] = true;
        if (to.kind != Kind::Painting)
            return {};
        // A dot: a line of no length.
        pen = {p.x - paintingAt.x, p.y - paintingAt.y};
        return Outcome::line(pen, pen);
    }

    Outcome move(Point p, Held shift) {
        const Place to = receiver(p);
        const bool drawing = shift.has(Held::Left) || shift.has(Held::Right);
        const int x = p.x - paintingAt.x;
        const int y = p.y - paintingAt.y;
        Outcome out;
        switch (to.kind) {
        case Kind::Outside:
        case Kind::Bevel:
            return out;
        case Kind::PictureButton:
            if (to.index != app::clearRow && to.index != app::stopRow)
                pen = {x, 0};
            for (std::size_t i = 0; i < flags.size(); ++i)
                if (i != to.index)
                    flags[i] = false;
            return out;
        case Kind::Painting:
            if (drawing)
                out = Outcome::line(pen, {x, y});
            pen = {x, y};
            break;
        case Kind::TopStrip:
            pen = {x, 0};
            break;
        case Kind::Swatch:
            if (!drawing)
                colour = swatchTable[to.index].fill;
            pen = {swatchTable[to.index].column == app::Column::Left ? 0 : paintingWidth, y};
            break;
        case Kind::Preview:
            if (!drawing)
                width = previewTable[to.index].width;
            pen = {x, paintingHeight};
            break;
        case Kind::BottomStrip:
            pen = {x, paintingHeight};
            break;
        case Kind::Background:
            break;
        }
        flags.fill(false);
        return out;
    }

    Outcome release(Point p, PointerButton button) {
        const Place to = receiver(p);
        if (button == PointerButton::Left)
            captured.reset();
        if (to.kind != Kind::PictureButton || !flags[to.index])
            return {};
        if (to.index == app::clearRow)
            return Outcome::act(Action::Clear);
        if (to.index == app::stopRow)
            return Outcome::act(Action::Close);
        if (to.index == app::undoRow)
            return Outcome::act(Action::Undo);
        if (to.index == app::redoRow)
            return Outcome::act(Action::Redo);
        return Outcome::act(Action::Swap, to.index - app::firstSlotRow);
    }
};

struct Command {
    const char* menuItem;
    Action action;
    std::size_t slot;
    int weight;
};

// Closing costs a restart, so it comes less often than the rest.
constexpr std::array<Command, 9> commands{{
    {"clearItem", Action::Clear, 0, 3},
    {"slotItem1", Action::Swap, 0, 3},
    {"slotItem2", Action::Swap, 1, 3},
    {"slotItem3", Action::Swap, 2, 3},
    {"slotItem4", Action::Swap, 3, 3},
    {"slotItem5", Action::Swap, 4, 3},
    {"exitItem", Action::Close, 0, 1},
    {"undoItem", Action::Undo, 0, 3},
    {"redoItem", Action::Redo, 0, 3},
}};

struct Event {
    enum class Type : std::uint8_t { Press, Move, Release, Command };
    Type type = Type::Move;
    Point at;
    PointerButton button = PointerButton::Left;
    Held shift;
    const Command* command = nullptr;
    bool doubleClick = false;
};

std::string describe(const Event& e) {
    static constexpr const char* buttonNames[] = {"left", "right", "middle"};
    std::ostringstream text;
    switch (e.type) {
    case Event::Type::Press:
        text << "press " << buttonNames[static_cast<int>(e.button)];
        break;
    case Event::Type::Release:
        text << "release " << buttonNames[static_cast<int>(e.button)];
        break;
    case Event::Type::Move:
        text << "move";
        break;
    case Event::Type::Command:
        return std::string("menu ") + e.command->menuItem;
    }
    text << " at (" << e.at.x << ", " << e.at.y << ") shift 0x" << std::hex << int{e.shift.flags()};
    return text.str();
}

// Events as a real mouse gives them: the pointer wanders in short steps and now
// and then jumps (far outside the window, onto a bevel line, anywhere); a press
// is of a button not held and names it in the shift state, a release is of a
// held one and no longer names it; some releases are followed at once by the
// second press of a double click; Shift, Ctrl and Alt come and go at random.
class EventSource {
public:
    explicit EventSource(std::uint32_t seed) : random_(seed) {}

    Event next() {
        if (doubleClick_)
            return secondPress();
        // Per 2000 events: one menu command, 160 presses and releases, the
        // rest moves, as a child's hand gives them.
        const int roll = pick(0, 1999);
        if (roll == 0)
            return {Event::Type::Command, pointer_, PointerButton::Left, Held(held_),
                    &commands[commandChoice_(random_)]};
        if (roll <= 160)
            return buttonEvent();
        return moveEvent();
    }

    // The program restarted: the child has let go of every button.
    void letGo() {
        held_ = 0;
        doubleClick_.reset();
    }

private:
    static std::discrete_distribution<std::size_t> weightedChoice() {
        std::array<int, commands.size()> weights{};
        for (std::size_t i = 0; i < commands.size(); ++i)
            weights[i] = commands[i].weight;
        return {weights.begin(), weights.end()};
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    Held shiftState() {
        std::uint8_t flags = held_;
        for (const auto key : {Held::Shift, Held::Ctrl, Held::Alt})
            if (pick(0, 7) == 0)
                flags |= key;
        return Held(flags);
    }

    Event buttonEvent() {
        static constexpr PointerButton buttons[] = {PointerButton::Left, PointerButton::Right,
                                                    PointerButton::Middle};
        const PointerButton button = buttons[pick(0, 2)];
        const auto bit = static_cast<std::uint8_t>(Held::of(button));
        if (held_ & bit) {
            held_ = static_cast<std::uint8_t>(held_ & ~bit);
            if (pick(0, 3) == 0)
                doubleClick_ = button;
            return {Event::Type::Release, pointer_, button, shiftState()};
        }
        held_ = static_cast<std::uint8_t>(held_ | bit);
        return {Event::Type::Press, pointer_, button, shiftState()};
    }

    Event secondPress() {
        const PointerButton button = *doubleClick_;
        doubleClick_.reset();
        held_ = static_cast<std::uint8_t>(held_ | Held::of(button));
        return {Event::Type::Press, pointer_, button, shiftState(), nullptr, true};
    }

    Event moveEvent() {
        if (pick(0, 9) < 8) {
            pointer_.x += pick(-24, 24);
            pointer_.y += pick(-24, 24);
            if (!inside(pointer_, -100, -100, clientWidth + 200, clientHeight + 200))
                pointer_ = somewhere();
        } else {
            pointer_ = somewhere();
        }
        return {Event::Type::Move, pointer_, PointerButton::Left, shiftState()};
    }

    Point somewhere() {
        switch (pick(0, 9)) {
        case 0:
            return {pick(-20000, 20000), pick(-20000, 20000)};
        case 1: {
            // The lines at columns 64 and 666 run down rows 64 to 577, those at
            // rows 64 and 577 along columns 64 to 665.
            const int down = pick(64, 577);
            const int across = pick(64, 665);
            const Point onBevel[] = {{64, down}, {666, down}, {across, 64}, {across, 577}};
            return onBevel[pick(0, 3)];
        }
        case 2: {
            // Just inside or just outside an edge of the client area.
            const int xs[] = {-1, 0, clientWidth - 1, clientWidth};
            const int ys[] = {-1, 0, clientHeight - 1, clientHeight};
            return pick(0, 1) ? Point{xs[pick(0, 3)], pick(-1, clientHeight)}
                              : Point{pick(-1, clientWidth), ys[pick(0, 3)]};
        }
        default:
            return {pick(-60, clientWidth + 60), pick(-60, clientHeight + 60)};
        }
    }

    std::mt19937 random_;
    std::discrete_distribution<std::size_t> commandChoice_ = weightedChoice();
    Point pointer_{clientWidth / 2, clientHeight / 2};
    std::uint8_t held_ = 0;
    // The button whose release begins a double click.
    std::optional<PointerButton> doubleClick_;
};

// A thumbnail keeps only the picture it shows.
Bitmap thumbnailOf(const Bitmap& picture) {
    return graphics::scaledTo(picture, app::thumbnailSize, app::thumbnailSize);
}

// Same size, format and pixel bytes.
bool samePicture(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height() ||
        a.bitsPerPixel() != b.bitsPerPixel() || a.palette() != b.palette() ||
        a.masks() != b.masks())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), a.stride()) != 0)
            return false;
    return true;
}

std::string nameOf(graphics::Colour c) {
    for (const app::SwatchRow& s : swatchTable)
        if (s.fill == c)
            return s.name;
    const graphics::Rgb rgb = c.resolve();
    std::ostringstream text;
    text << '(' << int{rgb.r} << ", " << int{rgb.g} << ", " << int{rgb.b} << ')';
    return text.str();
}

Bitmap readBack(const std::string& path) {
    return graphics::bmp::read(storage::files::readAll(path));
}

long long fromEnvironment(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (*end != '\0' || value < 0)
        throw std::invalid_argument(std::string(name) + " is not a count: " + text);
    return value;
}

struct Tally {
    long long presses = 0, moves = 0, releases = 0, commands = 0;
    long long clears = 0, swaps = 0, closes = 0, undos = 0, actionsByPointer = 0;
};

class SoakTest : public MainScreenTest {
protected:
    void SetUp() override {
        start();
        checkStart();
    }

    // Runs one event on the model and on the program and compares them.
    void step(const Event& e) {
        const Outcome expected = foresee(e);
        if (expected.draws) {
            expectPaintingAsKnown();
            paintingKnown_ = false;
        } else if (!paintingKnown_) {
            known_ = painting();
            paintingKnown_ = true;
        }
        closed = false;
        deliver(e);
        ASSERT_EQ(closed, expected.action == Action::Close);
        if (expected.draws)
            expectLineEnds(expected.lineEnds);
        switch (expected.action) {
        case Action::None:
            break;
        case Action::Clear:
            known_ = white_;
            expectPaintingAsKnown();
            ++tally_.clears;
            break;
        case Action::Swap:
            expectSwapped(expected.slot);
            ++tally_.swaps;
            break;
        case Action::Close:
            restart();
            ++tally_.closes;
            break;
        case Action::Undo:
        case Action::Redo:
            // The history has its own tests; here the painting is known again
            // from the next event on.
            paintingKnown_ = false;
            ++tally_.undos;
            break;
        }
        if (expected.action != Action::None && e.type != Event::Type::Command)
            ++tally_.actionsByPointer;
        checkWindow();
    }

    // Closes as the close box would and starts the program again in its folder.
    void restart() {
        ASSERT_TRUE(paintingKnown_);
        ASSERT_TRUE(samePicture(readBack(folder.file(storage::lastPictureFile)), known_))
            << "LastBMP.bmp does not hold the painting";
        start();
        model_ = WindowModel{};
        checkStart();
        restarted_ = true;
    }

    bool takeRestarted() { return std::exchange(restarted_, false); }

    void closeAndRestart() {
        if (!paintingKnown_) {
            known_ = painting();
            paintingKnown_ = true;
        }
        ASSERT_TRUE(close());
        restart();
        checkWindow();
    }

    const Tally& tally() const { return tally_; }

private:
    const Bitmap& painting() { return *controls().painting.picture(); }

    Outcome foresee(const Event& e) {
        switch (e.type) {
        case Event::Type::Press:
            ++tally_.presses;
            return model_.press(e.at, e.button);
        case Event::Type::Move:
            ++tally_.moves;
            return model_.move(e.at, e.shift);
        case Event::Type::Release:
            ++tally_.releases;
            return model_.release(e.at, e.button);
        case Event::Type::Command:
            ++tally_.commands;
            return Outcome::act(e.command->action, e.command->slot);
        }
        return {};
    }

    void deliver(const Event& e) {
        switch (e.type) {
        case Event::Type::Press:
            press(e.at, e.button, e.shift, e.doubleClick);
            break;
        case Event::Type::Move:
            move(e.at, e.shift);
            break;
        case Event::Type::Release:
            release(e.at, e.button, e.shift);
            break;
        case Event::Type::Command: {
            // As the host runs a chosen menu item.
            ui::MenuItem* item = mainScreen().window().menu.find(e.command->menuItem);
            ASSERT_NE(item, nullptr) << e.command->menuItem;
            app.handle(item->onChoose);
            break;
        }
        }
    }

    void expectLineEnds(const std::array<Point, 2>& ends) {
        for (const Point end : ends)
            if (inside(end, 0, 0, paintingWidth, paintingHeight)) {
                EXPECT_EQ(paintingPixel(end.x, end.y), model_.colour.resolve())
                    << "no line end at (" << end.x << ", " << end.y << ")";
            }
    }

    // Nothing but strokes may have changed the painting since it was last known.
    void expectPaintingAsKnown() {
        if (paintingKnown_) {
            EXPECT_TRUE(samePicture(painting(), known_)) << "the painting changed unasked";
        }
    }

    void expectSwapped(std::size_t slot) {
        ASSERT_TRUE(paintingKnown_);
        std::optional<Bitmap>& parked = slots_[slot];
        const bool filled = parked.has_value();
        Bitmap comesBack = white_;
        if (filled)
            comesBack = std::move(*parked);
        parked = std::move(known_);
        known_ = std::move(comesBack);
        if (filled)
            model_.pen = {0, 0};
        EXPECT_TRUE(samePicture(painting(), known_)) << "slot " << slot + 1 << " swapped in wrong";
        EXPECT_TRUE(samePicture(readBack(folder.file(storage::slotFiles[slot])), *parked))
            << storage::slotFiles[slot] << " does not hold the parked painting";
        EXPECT_TRUE(samePicture(*controls().thumbnails[slot]->picture(), thumbnailOf(*parked)))
            << "thumbnail " << slot + 1;
        for (std::size_t s = 0; s < slotTable.size(); ++s)
            EXPECT_EQ(fs::exists(folder.file(storage::slotFiles[s])), slots_[s].has_value())
                << storage::slotFiles[s];
    }

    // A start finds the painting and the slots as they were left.
    void checkStart() {
        ASSERT_TRUE(services.errors.empty()) << services.errors.front();
        EXPECT_TRUE(samePicture(painting(), known_)) << "the painting did not come back";
        for (std::size_t s = 0; s < slotTable.size(); ++s) {
            const Bitmap& thumbnail = *controls().thumbnails[s]->picture();
            const std::string file = folder.file(storage::slotFiles[s]);
            if (slots_[s]) {
                EXPECT_TRUE(samePicture(thumbnail, thumbnailOf(*slots_[s])))
                    << "thumbnail " << s + 1;
                EXPECT_TRUE(samePicture(readBack(file), *slots_[s])) << file;
            } else {
                EXPECT_TRUE(samePicture(thumbnail, whiteThumbnail_)) << "thumbnail " << s + 1;
                EXPECT_FALSE(fs::exists(file)) << file;
            }
        }
    }

    // What must hold after every event.
    void checkWindow() {
        ASSERT_TRUE(services.errors.empty()) << services.errors.front();
        EXPECT_EQ(services.cursor, ui::Cursor::Default);
        EXPECT_FALSE(fs::exists(folder.file(storage::swapFile)));
        app::MainScreen& f = mainScreen();
        EXPECT_EQ(f.clickFlags(), model_.flags);
        const Point pen = f.painting().penPosition();
        EXPECT_EQ(pen, model_.pen) << "pen at (" << pen.x << ", " << pen.y << "), expected ("
                                   << model_.pen.x << ", " << model_.pen.y << ")";
        EXPECT_EQ(f.painting().colour(), model_.colour)
            << "drawing colour " << nameOf(f.painting().colour()) << ", expected "
            << nameOf(model_.colour);
        const int width = f.painting().lineWidth();
        EXPECT_EQ(width, model_.width);
        std::size_t highlighted = 0;
        for (std::size_t i = 0; i < swatchTable.size(); ++i) {
            if (f.controls().swatches[i]->penColour() == swatchTable[i].fill)
                continue;
            ++highlighted;
            EXPECT_EQ(swatchTable[i].fill, f.painting().colour()) << swatchTable[i].name;
            EXPECT_EQ(f.controls().swatches[i]->penColour(), swatchTable[i].highlight)
                << swatchTable[i].name;
        }
        EXPECT_EQ(highlighted, 1u);
        std::size_t framed = 0;
        for (std::size_t i = 0; i < previewTable.size(); ++i) {
            if (f.controls().previews[i]->picture()->pixel(1, 1) ==
                graphics::colours::buttonFace.resolve())
                continue;
            ++framed;
            EXPECT_EQ(previewTable[i].width, width) << previewTable[i].name;
        }
        EXPECT_EQ(framed, 1u);
    }

    const Bitmap white_ = Bitmap::filled(paintingWidth, paintingHeight, white);
    const Bitmap whiteThumbnail_ = Bitmap::filled(buttonSize, buttonSize, white);
    WindowModel model_;
    // The painting as it must be, while no stroke has been drawn since.
    Bitmap known_ = white_;
    bool paintingKnown_ = true;
    std::array<std::optional<Bitmap>, 5> slots_;
    bool restarted_ = false;
    Tally tally_;
};

TEST_F(SoakTest, ALongRandomRunKeepsTheWindowAndTheFilesAsModelled) {
    const long long events = fromEnvironment("QUARVEL_SOAK_EVENTS", 50000);
    const auto seed = static_cast<std::uint32_t>(fromEnvironment("QUARVEL_SOAK_SEED", 20261217));
    EventSource source(seed);
    // The last events, to tell how a failure came about.
    std::array<Event, 12> recent;
    for (long long i = 0; i < events; ++i) {
        const Event e = source.next();
        recent[static_cast<std::size_t>(i) % recent.size()] = e;
        try {
            step(e);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "uncaught: " << error.what();
        }
        if (HasFailure()) {
            std::ostringstream trail;
            for (long long j = std::max(0LL, i + 1 - static_cast<long long>(recent.size())); j <= i;
                 ++j)
                trail << "\n  " << j << ": "
                      << describe(recent[static_cast<std::size_t>(j) % recent.size()]);
            FAIL() << "seed " << seed << ", event " << i
                   << " (replay with QUARVEL_SOAK_SEED=" << seed << " QUARVEL_SOAK_EVENTS=" << i + 1
                   << "); the last events:" << trail.str();
        }
        if (takeRestarted())
            source.letGo();
    }
    closeAndRestart();
    const Tally& t = tally();
    std::cout << "soak: seed " << seed << ", " << events << " events: " << t.presses << " presses, "
              << t.releases << " releases, " << t.moves << " moves, " << t.commands
              << " menu commands; " << t.swaps << " swaps, " << t.clears << " clears, " << t.undos
              << " undos or redos, " << t.closes << " closes and restarts (" << t.actionsByPointer
              << " of these actions by picture buttons)\n";
    // A long run that never reached an action would prove little.
    if (events >= 50000) {
        EXPECT_GT(t.swaps, 0);
        EXPECT_GT(t.clears, 0);
        EXPECT_GT(t.undos, 0);
        EXPECT_GT(t.closes, 0);
        EXPECT_GT(t.actionsByPointer, 0);
    }
}

} // namespace
} // namespace apptest
