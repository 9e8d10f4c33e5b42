// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace e2e {

// A top-level window as a client's protocol log (WAYLAND_DEBUG=client) shows
// it: what the client asked of the compositor and whether the compositor put
// the window on its output.
struct WaylandToplevel {
    std::string title;
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    // The client attached a buffer to the window's surface and committed it.
    bool bufferCommitted = false;
    // After that commit the compositor told the client that the surface
    // entered an output: only a mapped surface is placed on one.
    bool enteredOutput = false;

    bool mapped() const { return bufferCommitted && enteredOutput; }
};

// The xdg_toplevel windows of a protocol log, in the order they were created.
std::vector<WaylandToplevel> toplevelsInLog(const std::string& log);

} // namespace e2e
