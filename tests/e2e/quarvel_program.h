// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/program.h"
#include "screenshot.h"
#include "tools.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A fresh temporary folder with a copy of the built program in it: the
// program keeps its pictures beside its executable. Beside it, the program's
// own home, data and runtime folders, so no test touches the real ones.
// Removed when this goes.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::filesystem::path path() const { return path_; }
    std::filesystem::path executable() const { return path_ / "quarvel"; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    // Copies the built program in again (after a file system was mounted here).
    void copyProgram() const;

    std::filesystem::path home() const { return user_ / "home"; }
    std::filesystem::path dataFolder() const { return home() / ".local/share"; }
    std::filesystem::path runtimeFolder() const { return user_ / "runtime"; }
    // The user's settings folder, and one that stands for /etc/xdg.
    std::filesystem::path configFolder() const { return home() / ".config"; }
    std::filesystem::path systemConfigFolder() const { return user_ / "xdg"; }
    // Hands the home and runtime folders to another user, who runs the program.
    void giveUserFoldersTo(uid_t user, gid_t group) const;

private:
    std::filesystem::path path_;
    std::filesystem::path user_;
};

// How to start the program beyond the usual: a command in front of it (e.g. to
// run it as another user) and a descriptor that takes its standard error.
struct Launch {
    std::vector<std::string> prefix;
    int standardError = -1;
};

// The program running from a folder on an X server, once its main window is
// on the screen. Killed when this goes, if it is still running.
class Quarvel {
public:
    // The main window's title, and an xdotool --name pattern that matches it
    // and nothing longer.
    static constexpr const char* title = app::program::nameAndVersion;
    static std::string titlePattern();

    static constexpr int clientWidth = 731;
    static constexpr int clientHeight = 642;
    // The painting's top-left corner in the client area.
    static constexpr Point paintingOrigin{65, 65};

    Quarvel(const XServer& x, const ProgramFolder& folder, const Launch& launch = {});

    // The environment the program runs in: the X server's, with the folder's
    // home, data and runtime folders.
    static std::vector<std::string> environmentFor(const XServer& x, const ProgramFolder& folder);

    struct Geometry {
        Point position;
        int width = 0;
        int height = 0;
    };
    // The main window on the screen: menu bar and client area.
    const Geometry& window() const { return window_; }
    // The screen position of the client area's top-left pixel: the client area
    // fills the window below the menu bar.
    Point clientOrigin() const;

    Screenshot screenshot() const;
    // Takes screenshots until one shows what `done` looks for, or `timeout`
    // passes; gives the last one either way.
    Screenshot screenshotWhen(const std::function<bool(const Screenshot&)>& done,
                              std::chrono::milliseconds timeout = 10s) const;

    // Pointer input at client-area positions, which may lie outside the window:
    // presses a button (1 left, 2 middle, 3 right) at the first point, moves
    // through the others and releases it at the last; each move arrives on
    // its own rather than merged with the next.
    void drag(int button, const std::vector<Point>& path) const;
    // Moves the pointer through client-area positions with no button held.
    void hover(const std::vector<Point>& path) const;
    // Presses and releases a button at a client-area position.
    void click(int button, Point at) const { drag(button, {at}); }
    // Gives the main window the keyboard and types a key combination in
    // xdotool's words ("ctrl+z", "ctrl+shift+z").
    void typeKeys(const std::string& keys) const;
    // Opens the File menu with the pointer and chooses Exit by its access key.
    void chooseExitFromFileMenu() const;
    // Clicks "About" on the menu bar and waits for the About box to show.
    void chooseAboutFromMenuBar() const;
    // Plays xdotool steps ("mousemove", x, y, "mousedown", "1", ...) with
    // client-area positions turned into screen positions by the caller.
    void playPointerSteps(const std::vector<std::string>& steps) const { runXdotool(steps); }

    // Waits for a message box of the program (titled "Quarvel") and presses its
    // OK button with the keyboard; throws when none shows.
    void confirmMessageBox() const;
    // Waits for a message box of the program and leaves it on the screen.
    void waitForMessageBox() const;

    void sendSignal(int signal) { process_->sendSignal(signal); }
    pid_t pid() const { return process_->pid(); }
    // The wait status once the program has ended within `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = 20s) {
        return process_->waitFor(timeout);
    }

private:
    std::string runXdotool(std::vector<std::string> arguments) const;
    // The id of a message box of the program on the screen, or empty.
    std::string messageBox() const;
    // The program's windows on the screen, menus included.
    int visibleWindowCount() const;

    std::vector<std::string> environment_;
    std::unique_ptr<ChildProcess> process_;
    std::string windowId_;
    Geometry window_;
};

} // namespace e2e
