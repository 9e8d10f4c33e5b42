// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quarvel_program.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// mkdtemp swaps the trailing XXXXXX of the pattern for a unique suffix in place and creates the
// folder there, so the returned path is the edited pattern. Every name passed in must therefore
// end in six X's.
fs::path temporaryFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / name).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

} // namespace

ProgramFolder::ProgramFolder()
    : path_(temporaryFolder("quarvel-e2e-XXXXXX")), user_(temporaryFolder("quarvel-user-XXXXXX")) {
    // The copy goes first so the executable sits in path_ before the folders under user_ are made;
    // create_directories also makes user_/home's parents as needed.
    copyProgram();
    fs::create_directories(home());
    fs::create_directories(runtimeFolder());
    // Plain permissions replaces the mode outright, leaving the runtime folder readable, writable
    // and searchable by its owner only, as the XDG base directory rules require of a runtime
    // folder.
    fs::permissions(runtimeFolder(), fs::perms::owner_all);
}

void ProgramFolder::copyProgram() const {
    // overwrite_existing lets this run again over an earlier copy.
    fs::copy_file(QUARVEL_EXECUTABLE, executable(), fs::copy_options::overwrite_existing);
    // Printing, which the program loads from beside itself.
    const fs::path printModule = fs::path(QUARVEL_EXECUTABLE).parent_path() / "quarvel-print.so";
    // Only the module's file name is kept, so it lands in path_ beside the copied executable.
    fs::copy_file(printModule, file(printModule.filename()), fs::copy_options::overwrite_existing);
}

// path_ becomes readable and searchable by everyone, so another user can reach and run the
// executable. user_ gets only search rights for others, so they can open home and runtime by name
// but cannot list user_. chown is not recursive and only changes these two folders, stopping with
// an exception at the first failure.
void ProgramFolder::giveUserFoldersTo(uid_t user, gid_t group) const {
    // Others may look into the folders that lead to them.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(user_, fs::perms::owner_all | fs::perms::others_exec);
    for (const fs::path& folder : {home(), runtimeFolder()})
        if (::chown(folder.c_str(), user, group) != 0)
            throw std::runtime_error("cannot give " + folder.string() + " away");
}

ProgramFolder::~ProgramFolder() {
    // The error_code overloads keep the destructor from throwing; failures are ignored.
    std::error_code ignored;
    // perm_options::add restores the owner's rights without touching other bits, so remove_all can
    // enter path_ even after its mode was narrowed.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
    fs::remove_all(user_, ignored);
}

namespace {

std::string firstLine(const std::string& text) {
    // find gives npos when there is no newline, and substr(0, npos) then keeps the whole text.
    return text.substr(0, text.find('\n'));
}

// A value from `xdotool getwindowgeometry --shell`: lines of NAME=value.
int shellValue(const std::string& text, const std::string& name) {
    // rfind at position 0 is a prefix test, so for name "X" only a line such as "X=120" matches,
    // giving 120. stoi throws when the value is not a number.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(name + "=", 0) == 0)
            return std::stoi(line.substr(name.size() + 1));
    throw std::runtime_error("xdotool gave no " + name);
}

std::string coordinate(int value) {
    return std::to_string(value);
}

// Pause between pointer steps, so that Qt does not merge consecutive moves.
constexpr const char* stepPause = "0.1";

} // namespace

std::string Quarvel::titlePattern() {
    // Each regex metacharacter gets a backslash and both ends are anchored, so a title such as
    // "A.b (1)" becomes "^A\.b \(1\)$", which no longer title matches.
    std::string pattern = "^";
    for (const char c : std::string_view(title)) {
        if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

std::vector<std::string> Quarvel::environmentFor(const XServer& x, const ProgramFolder& folder) {
    // XDG_CONFIG_DIRS points at a folder under user_, so system-wide settings are read only from
    // there.
    return x.environment({{"HOME", folder.home().string()},
                          {"XDG_DATA_HOME", folder.dataFolder().string()},
                          {"XDG_RUNTIME_DIR", folder.runtimeFolder().string()},
                          {"XDG_CONFIG_HOME", folder.configFolder().string()},
                          {"XDG_CONFIG_DIRS", folder.systemConfigFolder().string()}});
}

Quarvel::Quarvel(const XServer& x, const ProgramFolder& folder, const Launch& launch)
    : environment_(environmentFor(x, folder)) {
    // The prefix goes in front of the executable, so it can wrap the launch. A standardError of -1
    // leaves the child's standard error unmapped.
    std::vector<std::string> argv = launch.prefix;
    argv.push_back(folder.executable().string());
    Start start;
    if (launch.standardError >= 0)
        start.fds.emplace_back(launch.standardError, STDERR_FILENO);
    // environment_ is declared before process_ and so is already filled when the child starts.
    process_ = std::make_unique<ChildProcess>(argv, environment_, start);
    // --sync makes xdotool wait until a visible window of this pid with exactly the title exists;
    // run's 30 s limit bounds that wait. Only the first id printed is kept.
    windowId_ = firstLine(runXdotool({"search", "--sync", "--onlyvisible", "--pid",
                                      std::to_string(process_->pid()), "--name", titlePattern()}));
    if (windowId_.empty())
        throw std::runtime_error("the main window did not appear");
    const std::string geometry = runXdotool({"getwindowgeometry", "--shell", windowId_});
    window_ = {{shellValue(geometry, "X"), shellValue(geometry, "Y")},
               shellValue(geometry, "WIDTH"),
               shellValue(geometry, "HEIGHT")};
}

Point Quarvel::clientOrigin() const {
    // The client area is the bottom clientHeight rows of the window: a window at (10, 20) that is
    // 672 high gives (10, 50).
    return {window_.position.x, window_.position.y + window_.height - clientHeight};
}

std::string Quarvel::runXdotool(std::vector<std::string> arguments) const {
    // The vector is taken by value so the xdotool path can be put in front; arguments.at(1) then
    // names the subcommand in the error.
    arguments.insert(arguments.begin(), xdotool());
    const RunResult result = run(arguments, environment_, 30s);
    if (result.exitCode != 0)
        throw std::runtime_error("xdotool " + arguments.at(1) + " failed");
    return result.output;
}

Screenshot Quarvel::screenshot() const {
    const RunResult result =
        run({imageMagickImport(), "-window", "root", "-depth", "8", "ppm:-"}, environment_, 30s);
    if (result.exitCode != 0)
        throw std::runtime_error("import could not take a screenshot");
    return Screenshot::fromPpm(result.output);
}

Screenshot Quarvel::screenshotWhen(const std::function<bool(const Screenshot&)>& done,
                                   std::chrono::milliseconds timeout) const {
    // At least one screenshot is always taken, and the deadline is checked only after done, so a
    // late shot that passes still counts.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Screenshot shot = screenshot();
        if (done(shot) || std::chrono::steady_clock::now() >= deadline)
            return shot;
        std::this_thread::sleep_for(100ms);
    }
}

void Quarvel::drag(int button, const std::vector<Point>& path) const {
    const std::string pressed = std::to_string(button);
    // All steps go to a single xdotool run, so the events play in order. For path {(0,0), (10,0)}
    // at origin (10, 50): move to 10 50, press, move to 20 50, release. One point makes a click;
    // an empty path sends only the release.
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Point at = clientOrigin() + path[i];
        steps.insert(steps.end(),
                     {"mousemove", coordinate(at.x), coordinate(at.y), "sleep", stepPause});
        if (i == 0)
            steps.insert(steps.end(), {"mousedown", pressed, "sleep", stepPause});
    }
    steps.insert(steps.end(), {"mouseup", pressed, "sleep", stepPause});
    runXdotool(steps);
}

void Quarvel::hover(const std::vector<Point>& path) const {
    std::vector<std::string> steps;
    for (const Point& p : path) {
        const Point at = clientOrigin() + p;
        steps.insert(steps.end(),
                     {"mousemove", coordinate(at.x), coordinate(at.y), "sleep", stepPause});
    }
    runXdotool(steps);
}

void Quarvel::typeKeys(const std::string& keys) const {
    // Focusing first sends the keys to the main window, and keys stays one argument so "ctrl+z" is
    // one combination.
    runXdotool({"windowfocus", windowId_, "sleep", stepPause, "key", keys, "sleep", stepPause});
}

int Quarvel::visibleWindowCount() const {
    // The exit code is not checked: a search that finds nothing prints nothing and counts as zero.
    const RunResult result =
        run({xdotool(), "search", "--onlyvisible", "--pid", std::to_string(process_->pid())},
            environment_, 30s);
    int count = 0;
    for (char c : result.output)
        count += c == '\n';
    return count;
}

void Quarvel::chooseAboutFromMenuBar() const {
    // "About" follows "File", "Edit" and "Access" on the menu bar and acts at
    // once when clicked.
    const Point about{window_.position.x + 157, (window_.position.y + clientOrigin().y) / 2};
    runXdotool(
        {"mousemove", coordinate(about.x), coordinate(about.y), "sleep", stepPause, "click", "1"});
    // --sync holds until the About box shows, bounded by runXdotool's 30 s limit.
    runXdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(process_->pid()),
                "--name", "^About$"});
}

std::string Quarvel::messageBox() const {
    // Searched by title; the main window may match as well and is left out.
    const RunResult found = run({xdotool(), "search", "--onlyvisible", "--pid",
                                 std::to_string(process_->pid()), "--name", "^Quarvel$"},
                                environment_, 30s);
    std::istringstream lines(found.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line != windowId_)
            return line;
    return {};
}

void Quarvel::waitForMessageBox() const {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The deadline is checked only after a failed look, polling every 50 ms for up to 20 s.
    while (messageBox().empty()) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("no message box appeared");
        std::this_thread::sleep_for(50ms);
    }
}

void Quarvel::confirmMessageBox() const {
    waitForMessageBox();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Return is pressed on each box found until none is left, so boxes that appear one after
    // another are all confirmed. A box that closes between search and key press just ends the loop
    // on the next look.
    for (std::string box = messageBox(); !box.empty(); box = messageBox()) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the message box did not close");
        run({xdotool(), "windowfocus", box, "key", "Return"}, environment_, 30s);
        std::this_thread::sleep_for(300ms);
    }
}

void Quarvel::chooseExitFromFileMenu() const {
    // "File" is the first entry of the menu bar, which fills the window above
    // the client area; it has no access key of its own.
    const Point file{window_.position.x + 20, (window_.position.y + clientOrigin().y) / 2};
    runXdotool(
        {"mousemove", coordinate(file.x), coordinate(file.y), "sleep", stepPause, "click", "1"});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Two visible windows means the main window plus the open menu. Only then is "e" sent, without
    // refocusing, to the menu that now holds the keyboard.
    while (visibleWindowCount() < 2) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the File menu did not open");
        std::this_thread::sleep_for(50ms);
    }
    runXdotool({"key", "e"});
}

} // namespace e2e
