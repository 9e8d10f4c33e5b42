// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pulling the plug: a program killed (SIGKILL) at a random moment while it
// draws, undoes and swaps starts again with a picture that existed, no older
// than its changes of a second before the kill, and slot files to match.
#include "app/main_screen.h"
#include "graphics/bmp.h"
#include "graphics/content_hash.h"
#include "recording_services.h"
#include "storage/files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using graphics::Bitmap;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int slotsUsed = 3;

// Change number `k` of a child's session: mostly strokes in changing colours
// and widths, now and then an undo, and a swap with one of three slots (two
// filled, one empty).
void change(app::MainScreen& screen, int k) {
    painting::Painting& p = screen.painting();
    if (k % 6 == 5) {
        screen.swapSlot(static_cast<std::size_t>(k / 6 % slotsUsed));
        return;
    }
    if (k % 6 == 3) {
        p.undo();
        return;
    }
    std::minstd_rand random(static_cast<unsigned>(k + 1));
    const auto coordinate = [&](int size) {
        return std::uniform_int_distribution<int>(0, size - 1)(random);
    };
    p.setColour(app::swatchTable[static_cast<std::size_t>(k) % app::swatchTable.size()].fill);
    p.setLineWidth(k % 2 == 0 ? 16 : 4);
    p.beginStroke({coordinate(600), coordinate(512)});
    for (int i = 0; i < 4; ++i)
        p.strokeTo({coordinate(600), coordinate(512)});
    p.endStroke();
}

// What a start in the folder shows, and the slots' pictures.
struct FolderState {
    std::uint64_t painting;
    std::vector<std::optional<std::uint64_t>> slots;
    friend bool operator==(const FolderState&, const FolderState&) = default;
};

std::vector<std::optional<std::uint64_t>> slotPictures(const std::string& folder) {
    std::vector<std::optional<std::uint64_t>> slots;
    for (int slot = 1; slot <= slotsUsed; ++slot) {
        const std::string path = folder + "BMP" + std::to_string(slot) + ".bmp";
        slots.push_back(storage::files::exists(path)
                            ? std::optional(graphics::pictureHash(
                                  graphics::bmp::read(storage::files::readAll(path))))
                            : std::nullopt);
    }
    return slots;
}

void writeStartFiles(const std::string& folder) {
    const auto write = [&](const char* name, graphics::Rgb colour) {
        storage::files::writeAtomically(folder + name,
                                        graphics::bmp::write(Bitmap::filled(600, 512, colour)));
    };
    write("LastBMP.bmp", {250, 240, 200});
    write("BMP1.bmp", {0, 0, 200});
    write("BMP2.bmp", {0, 160, 0});
}

class Session {
public:
    explicit Session(const std::string& folder)
        : screen_(std::make_unique<app::MainScreen>(app_, [folder] { return folder; })) {
        screen_->reportStartUp(screen_->start());
    }
    app::MainScreen& screen() { return *screen_; }
    const std::vector<std::string>& errors() const { return services_.errors; }

private:
    testsupport::RecordingServices services_;
    ui::Application app_{services_};
    std::unique_ptr<app::MainScreen> screen_;
};

// The state after each change of the session made without a kill: [0] is the
// start.
std::vector<FolderState> referenceStates(int changes) {
    testsupport::TempFolder folder;
    writeStartFiles(folder.path());
    Session session(folder.path());
    std::vector<FolderState> states;
    const auto note = [&] {
        states.push_back({graphics::pictureHash(session.screen().painting().current()),
                          slotPictures(folder.path())});
    };
    note();
    for (int k = 0; k < changes; ++k) {
        change(session.screen(), k);
        note();
    }
    return states;
}

// Runs the session in a child that tells each finished change on `report`.
pid_t startChild(const std::string& folder, int report, int changes) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    Session session(folder);
    for (int k = 0; k < changes; ++k) {
        change(session.screen(), k);
        const int done = k + 1;
        if (::write(report, &done, sizeof done) != sizeof done)
            ::_exit(1);
        std::this_thread::sleep_for(2ms);
    }
    for (;;)
        ::pause();
}

TEST(PullThePlug, AKillAtARandomMomentKeepsEveryFinishedChange) {
    constexpr int runs = 40;
    constexpr int changesAtMost = 60;
    std::mt19937 random(20261217);
    // The session is the same in every run.
    const std::vector<FolderState> states = referenceStates(changesAtMost);
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        testsupport::TempFolder folder;
        writeStartFiles(folder.path());
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        // Every tenth run waits until the session is done and a second more:
        // then every change must be there.
        const bool waitsASecond = run % 10 == 9;
        const int changes = waitsASecond ? 30 : changesAtMost;
        const pid_t child = startChild(folder.path(), pipeEnds[1], changes);
        ::close(pipeEnds[1]);
        const Clock::time_point killAt =
            Clock::now() +
            std::chrono::milliseconds(std::uniform_int_distribution<int>(10, 250)(random));
        // Each change told, with the moment it came.
        std::vector<Clock::time_point> told;
        for (;;) {
            const auto now = Clock::now();
            const bool finished = static_cast<int>(told.size()) == changes;
            if (waitsASecond ? finished && now >= told.back() + 1s : now >= killAt)
                break;
            pollfd wait{pipeEnds[0], POLLIN, 0};
            if (::poll(&wait, 1, 5) == 1) {
                int done = 0;
                ASSERT_EQ(::read(pipeEnds[0], &done, sizeof done), sizeof done);
                told.push_back(Clock::now());
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const Clock::time_point killed = Clock::now();
        int done = 0;
        while (::read(pipeEnds[0], &done, sizeof done) == sizeof done)
            told.push_back(killed);
        ::close(pipeEnds[0]);

        // What was told a second before the kill must be there; a change
        // finished but not yet told may be there too.
        int surely = 0;
        while (surely < static_cast<int>(told.size()) && told[surely] + 1s <= killed)
            ++surely;
        const int latest = std::min(static_cast<int>(told.size()) + 1, changes);

        Session restarted(folder.path());
        EXPECT_TRUE(restarted.errors().empty()) << restarted.errors().front();
        const FolderState found{graphics::pictureHash(restarted.screen().painting().current()),
                                slotPictures(folder.path())};
        bool existed = false;
        for (int j = surely; j <= latest && !existed; ++j)
            existed = states[static_cast<std::size_t>(j)] == found;
        EXPECT_TRUE(existed) << told.size() << " changes told, " << surely
                             << " of them a second before the kill";
    }
}

} // namespace
