// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "screenshot.h"
#include "tools.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// A private Wayland compositor: weston with its headless backend on a
// 1024 x 768 output drawn by its CPU renderer, in a runtime folder of its own
// (mode 0700, as the protocol wants). Stopped, and its folder removed, when
// this object goes.
class WaylandCompositor {
public:
    static constexpr const char* socketName = "quarvel-e2e";

    // Throws, with the end of weston's log, when the compositor does not start.
    WaylandCompositor();
    ~WaylandCompositor();
    WaylandCompositor(const WaylandCompositor&) = delete;
    WaylandCompositor& operator=(const WaylandCompositor&) = delete;

    // Our environment pointed at this compositor alone: no X display, and
    // the platform left to Qt's own choice; `changes` as for environmentWith.
    std::vector<std::string> environment(std::map<std::string, std::string> changes = {}) const;

    // What the compositor shows on its output, through its screenshooter.
    Screenshot screenshot() const;

private:
    std::string logTail() const;

    std::filesystem::path runtimeFolder_;
    std::unique_ptr<ChildProcess> weston_;
};

} // namespace e2e
