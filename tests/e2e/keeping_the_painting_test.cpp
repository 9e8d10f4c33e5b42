// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// No painting is lost: one program per folder, saves that find a way on a full
// disk, in a folder that refuses new files and through a symbolic link, and a
// rescue copy when nothing else works. Some cases need root (to mount a small
// file system, to own files) and another user (root ignores permission bits);
// they are skipped, saying why, where that is not possible.

#include "quarvel_window.h"
#include "tools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* setpriv = "/usr/bin/setpriv";

// The ids of "nobody", when this process may run a program as that user.
struct OtherUser {
    uid_t uid;
    gid_t gid;
};
std::optional<OtherUser> nobody() {
    const passwd* user = ::getpwnam("nobody");
    const group* group = ::getgrnam("nogroup");
    if (::geteuid() != 0 || !user || !group || ::access(setpriv, X_OK) != 0)
        return std::nullopt;
    return OtherUser{user->pw_uid, group->gr_gid};
}

Launch asNobody() {
    return {{setpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups"}, -1};
}

// A white 600 x 512 painting, as the program saves it.
void writeWhitePainting(const fs::path& file) {
    writePicture(file, 600, 512, white);
}

// The first line of the program folder's lock file in the program's runtime folder.
std::string lockContent(const ProgramFolder& folder) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder.runtimeFolder(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("quarvel-") && name.ends_with(".lock")) {
            std::ifstream in(entry.path());
            std::string line;
            std::getline(in, line);
            return line;
        }
    }
    return {};
}

void drawDot(const Quarvel& program, Point dot) {
    program.drag(1, {onPainting(dot)});
    program.screenshotWhen(
        [&](const Screenshot& s) { return paintingPixel(program, s, dot) == black; });
}

struct stat statOf(const fs::path& file) {
    struct stat st {};
    ::lstat(file.c_str(), &st);
    return st;
}

// The main windows on the screen, once there are `expected` of them or a few
// seconds have passed.
int visibleMainWindows(const XServer& x, int expected) {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    for (;;) {
        const RunResult found =
            run({xdotool(), "search", "--onlyvisible", "--name", Quarvel::titlePattern()},
                x.environment(), 30s);
        int count = 0;
        for (char c : found.output)
            count += c == '\n';
        if (count == expected || std::chrono::steady_clock::now() >= deadline)
            return count;
        std::this_thread::sleep_for(100ms);
    }
}

// A small tmpfs mounted over a folder for one test; unmounted when this goes.
class SmallFileSystem {
public:
    SmallFileSystem(const fs::path& at, std::uintmax_t size) : at_(at) {
        const RunResult mounted = run({"/usr/bin/mount", "-t", "tmpfs", "-o",
                                       "size=" + std::to_string(size), "tmpfs", at.string()},
                                      environmentWith({}), 30s);
        mounted_ = mounted.exitCode == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            run({"/usr/bin/umount", "-l", at_.string()}, environmentWith({}), 30s);
    }
    bool mounted() const { return mounted_; }

private:
    fs::path at_;
    bool mounted_ = false;
};

// Fills a file system up to its last byte.
void fillUp(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

// ---------------------------------------------------------------------------

TEST_F(QuarvelWindow, ASecondStartInTheSameFolderEndsAtOnceAndAKilledFirstBlocksNothing) {
    ProgramFolder folder;
    std::optional<Quarvel> first(std::in_place, *x, folder);
    ASSERT_EQ(visibleMainWindows(*x, 1), 1);

    const auto started = std::chrono::steady_clock::now();
    ChildProcess second({folder.executable().string()}, Quarvel::environmentFor(*x, folder));
    const std::optional<int> status = second.waitFor(5s);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(status.has_value()) << "the second start is still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    EXPECT_LT(took, 1s);
    EXPECT_EQ(visibleMainWindows(*x, 2), 1) << "no second window";

    // Another folder is another program.
    ProgramFolder otherFolder;
    {
        Quarvel other(*x, otherFolder);
        EXPECT_EQ(visibleMainWindows(*x, 2), 2);
        other.chooseExitFromFileMenu();
        expectCleanExit(other);
    }

    first->sendSignal(SIGKILL);
    ASSERT_TRUE(first->waitForExit(10s).has_value());
    first.reset();
    Quarvel again(*x, folder); // throws when no window appears
    again.chooseExitFromFileMenu();
    expectCleanExit(again);
}

// A start while the program closes (its save of a large picture under way) waits for
// it and then opens its own window, after the close saved the painting.
TEST_F(QuarvelWindow, AStartDuringACloseOpensAWindow) {
    ProgramFolder folder;
    writePicture(folder.file("LastBMP.bmp"), 4000, 3000, white);
    std::optional<Quarvel> first(std::in_place, *x, folder);
    // Shown shrunk, the dot is too small to look for on the screen; the file shows it.
    const Point dot{100, 100};
    first->drag(1, {onPainting(dot)});
    first->chooseExitFromFileMenu();
    // Held still in the middle of its close, so the second start surely meets it so.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!lockContent(folder).ends_with(" closing") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(lockContent(folder).ends_with(" closing")) << "the close did not begin";
    first->sendSignal(SIGSTOP);
    std::thread release([&] {
        std::this_thread::sleep_for(500ms);
        first->sendSignal(SIGCONT);
    });
    std::optional<Quarvel> second;
    EXPECT_NO_THROW(second.emplace(*x, folder)) << "no window opened";
    release.join();
    expectCleanExit(*first);
    ASSERT_TRUE(second.has_value());
    // The painting point's pixel of the 4000 x 3000 picture.
    const Point dotInPicture{dot.x * 4000 / 600, dot.y * 3000 / 512};
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), dotInPicture), black) << "the first saved first";
    second->chooseExitFromFileMenu();
    expectCleanExit(*second);
}

// Killed a second after its last line, the program starts again with every
// line drawn since its start; the close after that saves them and ends the journal.
TEST_F(QuarvelWindow, AKillASecondAfterTheLastLineLosesNoLine) {
    ProgramFolder folder;
    std::optional<Quarvel> first(std::in_place, *x, folder);
    const std::vector<std::pair<Point, Point>> lines{
        {{20, 20}, {300, 20}}, {{20, 100}, {500, 300}}, {{100, 400}, {400, 400}}};
    for (const auto& [from, to] : lines)
        first->drag(1, {onPainting(from), onPainting(to)});
    std::this_thread::sleep_for(1100ms);
    first->sendSignal(SIGKILL);
    ASSERT_TRUE(first->waitForExit(10s).has_value());
    first.reset();
    EXPECT_TRUE(fs::exists(folder.file("LastBMP.journal")));

    Quarvel again(*x, folder);
    again.chooseExitFromFileMenu();
    expectCleanExit(again);
    for (const auto& [from, to] : lines) {
        const Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
        EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), middle), black)
            << "the line through " << middle.x << "," << middle.y;
    }
    EXPECT_FALSE(fs::exists(folder.file("LastBMP.journal")));
}

TEST_F(QuarvelWindow, TemporariesOfAKilledSaveAreGoneAfterTheNextStart) {
    ProgramFolder folder;
    const std::vector<std::pair<std::string, bool>> files{
        {".LastBMP.bmp.quarvel-save-Ab12Cd", false}, // half a painting
        {".BMP3.bmp.quarvel-save-zz99ZZ", false},    // half a slot
        {".notes.txt.quarvel-save-Ab12Cd", true},    // not one of our files
        {".LastBMP.bmp.backup", true},               // the user's own
        {".BMP3.bmp.copy01", true},
    };
    for (const auto& [name, kept] : files)
        std::ofstream(folder.file(name)) << "content";
    Quarvel program(*x, folder);
    for (const auto& [name, kept] : files)
        EXPECT_EQ(fs::exists(folder.file(name)), kept) << name;
    program.chooseExitFromFileMenu();
    expectCleanExit(program);
}

TEST_F(QuarvelWindow, ANearlyFullDiskTakesTheSaveInPlace) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    ProgramFolder folder;
    const std::uintmax_t room = fs::file_size(folder.executable()) + freshPaintingFileSize + 65536;
    SmallFileSystem small(folder.path(), room);
    if (!small.mounted())
        GTEST_SKIP() << "mount -t tmpfs is not permitted here";
    folder.copyProgram();
    writeWhitePainting(folder.file("LastBMP.bmp"));
    fillUp(folder.file("filler"));
    ASSERT_LT(fs::space(folder.path()).available, freshPaintingFileSize)
        << "no room for a second copy";

    Quarvel program(*x, folder);
    const Point dot{250, 150};
    drawDot(program, dot);
    program.chooseExitFromFileMenu();
    expectCleanExit(program);
    EXPECT_EQ(fs::file_size(folder.file("LastBMP.bmp")), freshPaintingFileSize);
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), dot), black);
}

TEST_F(QuarvelWindow, AFolderThatRefusesNewFilesButHoldsAWritableFile) {
    const std::optional<OtherUser> user = nobody();
    if (!user)
        GTEST_SKIP() << "needs root and setpriv to run the program as \"nobody\"";
    ProgramFolder folder;
    folder.giveUserFoldersTo(user->uid, user->gid);
    writeWhitePainting(folder.file("LastBMP.bmp"));
    fs::permissions(folder.file("LastBMP.bmp"),
                    fs::perms::all &
                        ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    const Point dot{120, 300};
    {
        Quarvel program(*x, folder, asNobody());
        drawDot(program, dot);
        program.chooseExitFromFileMenu();
        expectCleanExit(program);
    }
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), dot), black);
    EXPECT_EQ(statOf(folder.file("LastBMP.bmp")).st_uid, 0u) << "rewritten, not replaced";

    // Root saves the child's file: the child may still write it afterwards.
    ASSERT_EQ(::chown(folder.file("LastBMP.bmp").c_str(), user->uid, user->gid), 0);
    fs::permissions(folder.path(), fs::perms::owner_all);
    {
        Quarvel program(*x, folder);
        drawDot(program, {300, 300});
        program.chooseExitFromFileMenu();
        expectCleanExit(program);
    }
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), {300, 300}), black);
    EXPECT_EQ(statOf(folder.file("LastBMP.bmp")).st_uid, user->uid);
    EXPECT_EQ(statOf(folder.file("LastBMP.bmp")).st_gid, user->gid);
}

TEST_F(QuarvelWindow, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    ProgramFolder folder;
    const fs::path pictures = folder.home() / "pictures";
    fs::create_directories(pictures);
    writeWhitePainting(pictures / "art.bmp");
    fs::create_symlink(pictures / "art.bmp", folder.file("LastBMP.bmp"));
    const Point dot{400, 100};
    Quarvel program(*x, folder);
    drawDot(program, dot);
    program.chooseExitFromFileMenu();
    expectCleanExit(program);
    EXPECT_TRUE(fs::is_symlink(folder.file("LastBMP.bmp")));
    EXPECT_EQ(bmpPixel(pictures / "art.bmp", dot), black);
    EXPECT_EQ(std::distance(fs::directory_iterator(pictures), fs::directory_iterator{}), 1)
        << "no temporary left beside the target";
}

// A read-only program folder without the file: nothing can be saved there.
class RescueTest : public QuarvelWindow {
protected:
    void SetUp() override {
        QuarvelWindow::SetUp();
        user = nobody();
        if (!user)
            GTEST_SKIP() << "needs root and setpriv to run the program as \"nobody\", for whom "
                            "the folder is read-only";
        folder.giveUserFoldersTo(user->uid, user->gid);
    }
    std::vector<fs::path> rescueCopies() const {
        std::vector<fs::path> copies;
        std::error_code ignored;
        for (const auto& entry :
             fs::directory_iterator(folder.dataFolder() / "quarvel/rescued", ignored))
            copies.push_back(entry.path());
        return copies;
    }

    std::optional<OtherUser> user;
    ProgramFolder folder;
    const Point dot{200, 222};
};

TEST_F(RescueTest, TheSecondCloseKeepsARescueCopyAndNamesIt) {
    Quarvel program(*x, folder, asNobody());
    drawDot(program, dot);
    // The failure's own message is reported (its text is checked by the headless
    // tests: a message box's text cannot be read off an X server).
    program.chooseExitFromFileMenu();
    program.confirmMessageBox();
    EXPECT_FALSE(program.waitForExit(1s).has_value()) << "the window stays open";
    EXPECT_TRUE(rescueCopies().empty());

    program.chooseExitFromFileMenu();
    program.waitForMessageBox(); // "The painting was kept in ..."
    const std::vector<fs::path> copies = rescueCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_FALSE(program.waitForExit(500ms).has_value()) << "the message waits for its OK";
    program.confirmMessageBox();
    expectCleanExit(program);
    EXPECT_EQ(bmpPixel(copies[0], dot), black);
    EXPECT_EQ(statOf(copies[0].parent_path()).st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(folder.file("LastBMP.bmp")));
}

TEST_F(RescueTest, SigtermAfterAFailedCloseKeepsARescueCopyWithoutWaiting) {
    Pipe errors;
    Quarvel program(*x, folder, Launch{asNobody().prefix, errors.writeEnd()});
    errors.closeWriteEnd();
    drawDot(program, dot);
    program.chooseExitFromFileMenu();
    program.waitForMessageBox(); // the failure is on the screen, waiting for an OK
    program.sendSignal(SIGTERM);
    expectCleanExit(program);
    const std::vector<fs::path> copies = rescueCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(bmpPixel(copies[0], dot), black);
    const std::string said = readToEnd(errors.readEnd(), 10s);
    EXPECT_NE(said.find("The painting was kept in " + copies[0].string()), std::string::npos)
        << said;
}

} // namespace
} // namespace e2e
