// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a close does when the painting cannot be saved: the close policy on its own,
// then the main window's close path with real files.

#include "app/close_guard.h"
#include "main_screen_fixture.h"

#include "graphics/bmp.h"
#include "graphics/error.h"
#include "storage/files.h"

#include "environment_variable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

namespace apptest {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testsupport::EnvironmentVariable;

// One step of a sequence: what the world does and what the guard must answer.
struct Step {
    // Close calls closeRequested, EndFromOutside calls programEnding, and Wait calls nothing but
    // moves the clock past repeatWindow.
    enum Action { Close, EndFromOutside, Wait } action;
    // Whether the save callback returns or throws in this step.
    bool saveWorks = false;
    // Whether the rescue callback returns a path or throws in this step.
    bool rescueWorks = false;
    bool giveUp = false;   // the user's answer when asked to lose the painting
    bool mayClose = false; // Close: the answer; EndFromOutside: unused
    const char* said = ""; // the message reported (Close) or given back (EndFromOutside)
    bool asked = false;    // whether the user was asked to lose the painting
    int saves = 1;         // saves attempted in this step
};

// The expected texts assume that a cannotCreateFile error on "/p/LastBMP.bmp" reads like this.
constexpr const char* failure = "Cannot create file /p/LastBMP.bmp";
constexpr const char* kept = "The painting was kept in /data/rescued/LastBMP-1.bmp";
constexpr const char* lost = "The painting could not be kept: Cannot create file /p/LastBMP.bmp";

// Steps run in order against one guard, so any state the guard keeps carries from one step to the
// next.
struct Sequence {
    const char* what;
    std::vector<Step> steps;
};

// The save fails and the failure is reported. The window stays, no rescue happens and nobody is
// asked.
constexpr Step failedClose{.action = Step::Close, .said = failure};
constexpr Step savedClose{.action = Step::Close, .saveWorks = true, .mayClose = true};
// No call is made and no save is expected; the loop adds repeatWindow to the clock.
constexpr Step later{.action = Step::Wait, .saves = 0};

TEST(CloseGuard, Sequences) {
    const Sequence sequences[] = {
        {"saved at once", {savedClose}},
        {"failed, then saved", {failedClose, savedClose}},
        {"failed twice: the rescue copy",
         {failedClose,
          {.action = Step::Close, .rescueWorks = true, .mayClose = true, .said = kept}}},
        {"failed twice and the rescue failed too: the window stays unless given up",
         {failedClose,
          {.action = Step::Close, .asked = true},
          {.action = Step::Close, .giveUp = true, .mayClose = true, .asked = true},
          {.action = Step::Close, .mayClose = true, .saves = 0}}},
        {"the window kept, then the rescue works",
         {failedClose,
          {.action = Step::Close, .asked = true},
          {.action = Step::Close, .rescueWorks = true, .mayClose = true, .said = kept}}},
        {"a failure long ago keeps the window open once more",
         {failedClose,
          later,
          failedClose,
          {.action = Step::Close, .rescueWorks = true, .mayClose = true, .said = kept}}},
        {"ended from outside: saved", {{.action = Step::EndFromOutside, .saveWorks = true}}},
        {"ended from outside: no second chance",
         {{.action = Step::EndFromOutside, .rescueWorks = true, .said = kept}}},
        {"ended from outside after a failed close, rescue failing",
         {failedClose, {.action = Step::EndFromOutside, .said = lost}}},
        {"nothing left to do once saved",
         {savedClose,
          {.action = Step::Close, .mayClose = true, .saves = 0},
          {.action = Step::EndFromOutside, .saves = 0}}},
        {"nothing left to do once rescued",
         {{.action = Step::EndFromOutside, .rescueWorks = true, .said = kept},
          {.action = Step::Close, .mayClose = true, .saves = 0}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.what);
        // Each sequence gets a new guard and a clock starting at the epoch.
        auto now = std::chrono::steady_clock::time_point{};
        // The callbacks read the current step through this pointer, so it is set before each call
        // to the guard.
        const Step* step = nullptr;
        int saves = 0;
        std::vector<std::string> reports;
        std::vector<std::string> questions;
        // The arguments are save, rescue, report, ask and clock. Every callback reads the test's
        // own counters and the current step.
        app::CloseGuard guard(
            [&] {
                ++saves;
                // A failing save throws graphics::Error, the form of failure the guard has to deal
                // with.
                if (!step->saveWorks)
                    throw graphics::Error(graphics::Message::cannotCreateFile, "/p/LastBMP.bmp");
            },
            [&]() -> std::string {
                if (!step->rescueWorks)
                    throw graphics::Error(graphics::Message::cannotCreateFile,
                                          "/data/rescued/LastBMP-1.bmp");
                return "/data/rescued/LastBMP-1.bmp";
            },
            [&](const std::string& message) { reports.push_back(message); },
            [&](const std::string& question) {
                questions.push_back(question);
                // The user's answer is giveUp: true means losing the painting and closing.
                return step->giveUp;
            },
            [&] { return now; });
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            step = &sequence.steps[i];
            saves = 0;
            reports.clear();
            questions.clear();
            // Steps are 5 s apart. That is close enough for a second failed close to count as a
            // repeat, since only a Wait pushes the next one past repeatWindow.
            now += 5s;
            switch (step->action) {
            case Step::Close: {
                EXPECT_EQ(guard.closeRequested(), step->mayClose);
                const std::vector<std::string> expected =
                    *step->said ? std::vector<std::string>{step->said} : std::vector<std::string>{};
                EXPECT_EQ(reports, expected);
                break;
            }
            case Step::EndFromOutside: {
                const std::optional<std::string> said = guard.programEnding();
                // An empty `said` stands for no message at all, whether programEnding returned
                // nullopt or an empty string.
                EXPECT_EQ(said.value_or(""), step->said);
                EXPECT_TRUE(reports.empty()) << "nothing waits for an OK";
                break;
            }
            case Step::Wait:
                // Added to the 5 s already passed, so the next failure is treated as a first one
                // again.
                now += app::CloseGuard::repeatWindow;
                break;
            }
            EXPECT_EQ(saves, step->saves);
            // When the rescue also fails the question quotes the save failure, not the rescue's.
            const std::vector<std::string> expectedQuestions =
                step->asked ? std::vector<std::string>{"The painting could not be saved or kept "
                                                       "anywhere: " +
                                                       std::string(failure) +
                                                       ". Close anyway and lose the painting?"}
                            : std::vector<std::string>{};
            EXPECT_EQ(questions, expectedQuestions);
        }
    }
}

// The program ends from outside while the first failure is being reported. programEnding runs
// inside the report callback, and the guard is held in an optional so that the lambda can reach
// it.
TEST(CloseGuard, EndedFromOutsideWhileTheFailureIsShown) {
    int saves = 0;
    std::optional<app::CloseGuard> guard;
    std::optional<std::string> saidAtTheEnd;
    guard.emplace(
        [&] {
            ++saves;
            throw graphics::Error(graphics::Message::cannotCreateFile, "/p/LastBMP.bmp");
        },
        [] { return std::string("/data/rescued/LastBMP-1.bmp"); },
        [&](const std::string&) { saidAtTheEnd = guard->programEnding(); },
        [](const std::string&) { return false; });
    // Because the ending already rescued the painting, the interrupted closeRequested lets the
    // window close.
    EXPECT_TRUE(guard->closeRequested()) << "the program has ended meanwhile";
    EXPECT_EQ(saidAtTheEnd, std::optional<std::string>(kept));
    // One save is made by closeRequested and one by programEnding.
    EXPECT_EQ(saves, 2);
}

// ---------------------------------------------------------------------------

class CloseWithRescueTest : public MainScreenTest {
protected:
    // Where rescue copies go: the test executable's private data folder.
    static std::string rescued() { return storage::files::userDataFolder() + "rescued/"; }
    static std::vector<fs::path> rescueCopies() {
        std::vector<fs::path> copies;
        // Errors are ignored, so a missing rescue folder yields an empty list.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(rescued(), ignored))
            copies.push_back(entry.path());
        return copies;
    }
    void SetUp() override {
        std::error_code ignored;
        // Copies left by earlier tests are removed, so every count starts from none.
        fs::remove_all(rescued(), ignored);
    }
    // A painting with a dot, in a program folder that has disappeared since the start:
    // no save can succeed there.
    void startWithNowhereToSave() {
        start();
        pressOnPainting(10, 10);
        // With the program's folder gone, saving LastBMP.bmp there always fails.
        fs::remove_all(folder.path());
    }
    void expectTheDotIn(const fs::path& copy) {
        // The copy must be a 600-pixel-wide BMP with the dot at (10, 10) and white elsewhere.
        const graphics::Bitmap picture = graphics::bmp::read(storage::files::readAll(copy));
        EXPECT_EQ(picture.width(), 600);
        EXPECT_EQ(picture.pixel(10, 10), black);
        EXPECT_EQ(picture.pixel(300, 300), (graphics::Rgb{255, 255, 255}));
    }
};

TEST_F(CloseWithRescueTest, SecondFailedCloseKeepsTheRescueCopyAndSaysWhere) {
    startWithNowhereToSave();
    // The first close only reports the failure; the second one writes the copy and closes.
    EXPECT_FALSE(close());
    EXPECT_TRUE(rescueCopies().empty()) << "the first failure only reports";
    EXPECT_TRUE(close());
    const auto copies = rescueCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The window's reports end with a full stop, while the message from programEnding does not.
    EXPECT_EQ(services.errors,
              (std::vector<std::string>{"Cannot create file " + folder.file("LastBMP.bmp") + ".",
                                        "The painting was kept in " + copies[0].string() + "."}));
    EXPECT_TRUE(copies[0].filename().string().starts_with("LastBMP-"));
    expectTheDotIn(copies[0]);
    // The rescue folder is left readable, writable and searchable by its owner only.
    EXPECT_EQ(fs::status(rescued()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(CloseWithRescueTest, EndingFromOutsideKeepsTheRescueCopyWithoutAReport) {
    startWithNowhereToSave();
    const std::optional<std::string> said = mainScreen().programEnding();
    const auto copies = rescueCopies();
    ASSERT_EQ(copies.size(), 1u);
    // Ending from outside writes the copy and returns the message instead of reporting it. A later
    // close then finds nothing left to do and makes no second copy.
    EXPECT_EQ(said, "The painting was kept in " + copies[0].string());
    EXPECT_TRUE(services.errors.empty());
    expectTheDotIn(copies[0]);
    EXPECT_TRUE(close()) << "nothing left to do";
    EXPECT_EQ(rescueCopies().size(), 1u);
}

TEST_F(CloseWithRescueTest, NoRescueCopyWhenTheSaveWorks) {
    start();
    // A working save leaves no message and no rescue copy.
    EXPECT_EQ(mainScreen().programEnding(), std::nullopt);
    EXPECT_TRUE(fs::exists(folder.file("LastBMP.bmp")));
    EXPECT_TRUE(rescueCopies().empty());
}

// Where the rescue folder cannot be written, the copy goes to the home folder, then
// to the temporary folder; where none can, the user decides, and the window stays
// unless they give the painting up.
TEST_F(CloseWithRescueTest, TheRescueCopyTriesTheHomeAndTheTemporaryFolder) {
    struct Case {
        const char* what;
        bool homeWorks;
        bool temporaryWorks;
    };
    const Case cases[] = {
        {"the home folder", true, true},
        {"the temporary folder", false, true},
        {"nowhere", false, false},
    };
    const std::string dataFolder = storage::files::userDataFolder();
    // userDataFolder ends with a slash; dropping it gives the path at which a plain file can stand
    // in the folder's place.
    const std::string dataFolderName = dataFolder.substr(0, dataFolder.size() - 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        TempFolder temporary;
        // /proc/version is a file, so nothing can be created beneath it, and the variable pointing
        // there makes that folder fail.
        const EnvironmentVariable homeVariable("HOME", c.homeWorks ? home.path() : "/proc/version");
        const EnvironmentVariable temporaryVariable("TMPDIR", c.temporaryWorks ? temporary.path()
                                                                               : "/proc/version");
        services.errors.clear();
        services.questions.clear();
        startWithNowhereToSave();
        // The data folder's place is taken by a file.
        std::error_code ignored;
        fs::remove_all(dataFolder, ignored);
        // A file at the data folder's path makes the rescue folder impossible to create, so the
        // copy must fall back.
        std::ofstream(dataFolderName) << "in the way";

        EXPECT_FALSE(close()) << "the first failure only reports";
        const bool kept = c.homeWorks || c.temporaryWorks;
        EXPECT_EQ(close(), kept);
        const std::set<std::string> inHome = home.names();
        const std::set<std::string> inTemporary = temporary.names();
        EXPECT_EQ(inHome.size(), c.homeWorks ? 1u : 0u);
        // The temporary folder is used only when home fails.
        EXPECT_EQ(inTemporary.size(), !c.homeWorks && c.temporaryWorks ? 1u : 0u);
        if (kept) {
            const std::string copy =
                c.homeWorks ? home.file(*inHome.begin()) : temporary.file(*inTemporary.begin());
            EXPECT_EQ(services.errors.back(), "The painting was kept in " + copy + ".");
            expectTheDotIn(copy);
            EXPECT_TRUE(services.questions.empty());
        } else {
            ASSERT_EQ(services.questions.size(), 1u);
            EXPECT_TRUE(services.questions[0].ends_with("Close anyway and lose the painting?"));
            // With nowhere to keep the painting, every close asks again, and the window stays
            // while the answer is no.
            EXPECT_FALSE(close()) << "the window stays again";
            services.answer = true;
            EXPECT_TRUE(close()) << "the user gave the painting up";
            services.answer = false;
            // Once the painting is given up, ending the program has nothing to save or report.
            EXPECT_EQ(mainScreen().programEnding(), std::nullopt) << "nothing left to do";
        }
        // Removes the blocking file so that the next case, and later tests, can create the data
        // folder again.
        fs::remove(dataFolderName);
    }
}

// Ended from outside with nowhere to keep the painting: the message says so.
TEST_F(CloseWithRescueTest, WhenEvenTheRescueFailsTheMessageSaysSo) {
    const EnvironmentVariable homeVariable("HOME", "/proc/version");
    const EnvironmentVariable temporaryVariable("TMPDIR", "/proc/version");
    startWithNowhereToSave();
    const std::string dataFolder = storage::files::userDataFolder();
    std::error_code ignored;
    fs::remove_all(dataFolder, ignored);
    std::ofstream(dataFolder.substr(0, dataFolder.size() - 1)) << "in the way";
    // With home, the temporary folder and the data folder all unusable, programEnding reports the
    // save failure, prefixed, with no full stop.
    const std::optional<std::string> said = mainScreen().programEnding();
    EXPECT_EQ(said,
              "The painting could not be kept: Cannot create file " + folder.file("LastBMP.bmp"));
    // Removes the file that was standing in for the data folder.
    fs::remove(dataFolder.substr(0, dataFolder.size() - 1));
}

} // namespace
} // namespace apptest
