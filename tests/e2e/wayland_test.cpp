// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program on a headless Wayland compositor: it runs there natively
// at its fixed size, shows its layout, keeps the painting when ended, and
// takes X11 where no Wayland display answers.

#include "quarvel_window.h"
#include "tools.h"
#include "wayland_compositor.h"
#include "wayland_log.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

constexpr Point paintingSize{600, 512};

// The program started from its folder with its Wayland protocol log
// (WAYLAND_DEBUG=client in `environment`) going into a file beside it.
class LoggedProgram {
public:
    LoggedProgram(const ProgramFolder& folder, const std::vector<std::string>& environment)
        : log_(folder.file("protocol.log")) {
        const int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot create " + log_.string());
        process_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{folder.executable().string()},
                                           environment, Start{.fds = {{fd, STDERR_FILENO}}});
        ::close(fd);
    }

    std::string log() const {
        std::ifstream in(log_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The main window as the protocol log shows it, once the compositor has
    // put it on its output.
    std::optional<WaylandToplevel> mappedMainWindow() const {
        for (const WaylandToplevel& toplevel : toplevelsInLog(log()))
            if (toplevel.title == Quarvel::title && toplevel.mapped())
                return toplevel;
        return std::nullopt;
    }

    ChildProcess& process() { return *process_; }

private:
    std::filesystem::path log_;
    std::unique_ptr<ChildProcess> process_;
};

enum class Shown { onWayland, onX11, nowhere };

std::ostream& operator<<(std::ostream& os, Shown shown) {
    return os << (shown == Shown::onWayland ? "on Wayland"
                  : shown == Shown::onX11   ? "on X11"
                                            : "nowhere");
}

bool shownOnX11(LoggedProgram& program, const XServer& x) {
    const RunResult found =
        run({xdotool(), "search", "--onlyvisible", "--pid", std::to_string(program.process().pid()),
             "--name", Quarvel::titlePattern()},
            x.environment(), 30s);
    return found.exitCode == 0 && !found.output.empty();
}

// Where the main window appears first: mapped by the compositor, or visible
// on the X server when there is one.
Shown whereShown(LoggedProgram& program, const XServer* x) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline && !program.process().hasEnded()) {
        if (program.mappedMainWindow())
            return Shown::onWayland;
        if (x && shownOnX11(program, *x))
            return Shown::onX11;
        std::this_thread::sleep_for(100ms);
    }
    return Shown::nowhere;
}

// The top-left pixel of a white block exactly the painting's size, framed by
// pixels that are not white; none when the screen shows no such block.
std::optional<Point> findPainting(const Screenshot& shot) {
    const auto white = [&](int x, int y) {
        return shot.contains({x, y}) && shot.at({x, y}) == e2e::white;
    };
    for (int y = 1; y + paintingSize.y < shot.height(); ++y)
        for (int x = 1; x + paintingSize.x < shot.width(); ++x) {
            const int right = x + paintingSize.x, bottom = y + paintingSize.y;
            if (!white(x, y) || white(x - 1, y) || white(x, y - 1) || white(right, y) ||
                white(x, bottom) || !white(right - 1, bottom - 1))
                continue;
            bool whole = true;
            for (int py = y; whole && py < bottom; ++py)
                for (int px = x; whole && px < right; ++px)
                    whole = white(px, py);
            if (whole)
                return Point{x, y};
        }
    return std::nullopt;
}

void expectSavedFreshPainting(const ProgramFolder& folder) {
    const auto saved = folder.file("LastBMP.bmp");
    ASSERT_TRUE(std::filesystem::exists(saved));
    ASSERT_EQ(std::filesystem::file_size(saved), freshPaintingFileSize);
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at]) |
                                          static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                                          static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
                                          static_cast<std::uint8_t>(bytes[at + 3]) << 24);
    };
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(u32(18), 600u) << "width";
    EXPECT_EQ(u32(22), 512u) << "height";
    for (const Point& p : {Point{0, 0}, Point{599, 0}, Point{300, 256}, Point{599, 511}})
        EXPECT_EQ(bmpPixel(saved, p), white) << "at " << p.x << ", " << p.y;
}

void expectCleanExit(LoggedProgram& program) {
    const std::optional<int> status = program.process().waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the program is still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

// One compositor for the suite; every test starts its own program.
class WaylandDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            compositor = new WaylandCompositor;
        } catch (const std::exception& e) {
            whyNoCompositor = e.what();
        }
    }
    void SetUp() override {
        if (!compositor)
            GTEST_SKIP() << "no Wayland compositor could be started here: " << whyNoCompositor;
    }
    static void TearDownTestSuite() {
        delete compositor;
        compositor = nullptr;
    }

    static inline WaylandCompositor* compositor = nullptr;
    static inline std::string whyNoCompositor;
};

TEST_F(WaylandDesktop, RunsNativelyAtItsFixedSizeAndSavesOnSigterm) {
    ProgramFolder folder;
    LoggedProgram program(folder, compositor->environment({{"WAYLAND_DEBUG", "client"}}));
    ASSERT_EQ(whereShown(program, nullptr), Shown::onWayland) << program.log();

    // Not resizable: the smallest and largest size asked for are one size,
    // the client area's width and its height with the menu bar above it.
    const WaylandToplevel window = *program.mappedMainWindow();
    EXPECT_EQ(window.minWidth, Quarvel::clientWidth);
    EXPECT_GT(window.minHeight, Quarvel::clientHeight) << "a menu bar above the client area";
    EXPECT_EQ(window.maxWidth, window.minWidth);
    EXPECT_EQ(window.maxHeight, window.minHeight);

    // The compositor shows the layout as drawn: the painting at its size,
    // the red swatch left of it, the black swatch right of it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    Screenshot shot = compositor->screenshot();
    std::optional<Point> painting;
    while (!(painting = findPainting(shot)) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
        shot = compositor->screenshot();
    }
    ASSERT_TRUE(painting.has_value()) << "no white 600 x 512 painting on the output";
    const Point client = *painting + Point{-Quarvel::paintingOrigin.x, -Quarvel::paintingOrigin.y};
    EXPECT_EQ(shot.at(client + Point{32, 225}), red) << "red swatch";
    EXPECT_EQ(shot.at(client + Point{698, 97}), black) << "black swatch";

    program.process().sendSignal(SIGTERM);
    expectCleanExit(program);
    expectSavedFreshPainting(folder);
}

TEST_F(WaylandDesktop, StartsWithTheAccessModesItsSettingsTurnOn) {
    ProgramFolder folder;
    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    const std::string user = "[access]\nclickToDraw=true\n";
    write(folder.systemConfigFolder() / "quarvel/quarvel.conf", "[access]\ndwell=true\n");
    write(folder.configFolder() / "quarvel/quarvel.conf", user);
    LoggedProgram program(folder, compositor->environment(
                                      {{"WAYLAND_DEBUG", "client"},
                                       {"XDG_CONFIG_HOME", folder.configFolder().string()},
                                       {"XDG_CONFIG_DIRS", folder.systemConfigFolder().string()}}));
    ASSERT_EQ(whereShown(program, nullptr), Shown::onWayland) << program.log();

    // Dwell to Click, from the system-wide file, shows the pause picture in
    // the bottom-right corner, beside the painting's lower right corner.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    const Point pauseDisc{666 + 12, 578 + 32};
    const Rgb playingBlue{0, 90, 200};
    bool shows = false;
    while (!shows && std::chrono::steady_clock::now() < deadline) {
        const Screenshot shot = compositor->screenshot();
        if (const auto painting = findPainting(shot))
            shows =
                shot.at(*painting + Point{-Quarvel::paintingOrigin.x, -Quarvel::paintingOrigin.y} +
                        pauseDisc) == playingBlue;
        if (!shows)
            std::this_thread::sleep_for(200ms);
    }
    EXPECT_TRUE(shows) << "no pause picture: the settings were not applied";

    program.process().sendSignal(SIGTERM);
    expectCleanExit(program);
    std::ifstream in(folder.configFolder() / "quarvel/quarvel.conf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), user) << "read, not written";
}

struct PlatformCase {
    const char* name;
    bool waylandAnswers;
    const char* qtPlatform; // QT_QPA_PLATFORM, empty for none
    Shown expected;
};

TEST_F(WaylandDesktop, PrefersWaylandAndFallsBackToX11) {
    const XServer x;
    const PlatformCase cases[] = {
        {"both displays there", true, "", Shown::onWayland},
        {"the Wayland socket does not exist", false, "", Shown::onX11},
        {"the user chose X11", true, "xcb", Shown::onX11},
    };
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        LoggedProgram program(
            folder, compositor->environment(
                        {{"WAYLAND_DEBUG", "client"},
                         {"DISPLAY", x.display()},
                         {"WAYLAND_DISPLAY",
                          c.waylandAnswers ? WaylandCompositor::socketName : "quarvel-e2e-gone"},
                         {"QT_QPA_PLATFORM", c.qtPlatform}}));
        EXPECT_EQ(whereShown(program, &x), c.expected) << program.log();

        program.process().sendSignal(SIGTERM);
        expectCleanExit(program);
        expectSavedFreshPainting(folder);
    }
}

} // namespace
} // namespace e2e
