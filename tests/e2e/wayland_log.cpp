// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wayland_log.h"

#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace e2e {

namespace {

// Requests the client sends ("-> object@id.request(arguments)") and events it
// receives ("object@id.event(arguments)"), after the time stamp.
const std::regex getXdgSurface(
    R"re(-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\))re");
// Ids are captured and compared as text, never as numbers.
const std::regex
    getToplevel(R"re(-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\))re");
// The title capture is greedy, so it runs to the last quote followed by a parenthesis on the line.
const std::regex setTitle(R"re(-> xdg_toplevel@(\d+)\.set_title\("(.*)"\))re");
// Group 2 chooses min or max; groups 3 and 4 are width and height.
const std::regex setSize(R"re(-> xdg_toplevel@(\d+)\.set_(min|max)_size\((\d+), (\d+)\))re");
const std::regex destroyToplevel(R"re(-> xdg_toplevel@(\d+)\.destroy\(\))re");
// Only the surface id is captured; the buffer and offsets after the comma are not needed.
const std::regex attachBuffer(R"re(-> wl_surface@(\d+)\.attach\(wl_buffer@\d+,)re");
const std::regex commit(R"re(-> wl_surface@(\d+)\.commit\(\))re");
// With no arrow in its pattern this would also match a request line, so the caller tries it only
// on lines without "->".
const std::regex enterOutput(R"re(wl_surface@(\d+)\.enter\(wl_output@\d+\))re");

} // namespace

// Works in one pass; each line updates state built from earlier lines, so log order decides the
// outcome.
std::vector<WaylandToplevel> toplevelsInLog(const std::string& log) {
    std::vector<WaylandToplevel> toplevels;
    // Indexed like toplevels.
    std::vector<std::string> surfaceOf; // per toplevel, its wl_surface id
    std::map<std::string, std::string> xdgSurfaceToSurface;
    std::map<std::string, std::size_t> liveToplevels; // xdg_toplevel id -> index
    // A surface leaves this set at its next commit, so only an attach followed by a commit marks a
    // buffer as committed.
    std::set<std::string> attached;                   // surfaces with a buffer not yet committed

    // Applies change to every live toplevel on that wl_surface; destroyed ones keep their last
    // flags.
    const auto forSurface = [&](const std::string& surface, auto&& change) {
        for (const auto& [id, index] : liveToplevels)
            if (surfaceOf[index] == surface)
                change(toplevels[index]);
    };

    std::istringstream lines(log);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, m, getXdgSurface)) {
            xdgSurfaceToSurface[m[1]] = m[2];
        } else if (std::regex_search(line, m, getToplevel)) {
            // The index is taken before emplace_back, so it equals the new element's position; a
            // reused id replaces its old entry.
            liveToplevels[m[2]] = toplevels.size();
            toplevels.emplace_back();
            // An unknown xdg_surface yields an empty surface id, which a captured \d+ id never
            // equals.
            surfaceOf.push_back(xdgSurfaceToSurface[m[1]]);
        } else if (std::regex_search(line, m, setTitle)) {
            // Titles and sizes for unknown or destroyed toplevels are ignored.
            if (liveToplevels.contains(m[1]))
                toplevels[liveToplevels[m[1]]].title = m[2];
        } else if (std::regex_search(line, m, setSize)) {
            if (!liveToplevels.contains(m[1]))
                continue;
            WaylandToplevel& toplevel = toplevels[liveToplevels[m[1]]];
            // std::stoi throws out_of_range for a number wider than int.
            const int width = std::stoi(m[3]), height = std::stoi(m[4]);
            (m[2] == "min" ? toplevel.minWidth : toplevel.maxWidth) = width;
            (m[2] == "min" ? toplevel.minHeight : toplevel.maxHeight) = height;
        } else if (std::regex_search(line, m, destroyToplevel)) {
            // The destroyed toplevel stays in the result but no later line can change it.
            liveToplevels.erase(m[1]);
        } else if (std::regex_search(line, m, attachBuffer)) {
            attached.insert(m[1]);
        } else if (std::regex_search(line, m, commit)) {
            // erase returns 1 only when an attach preceded this commit; a commit without one
            // changes nothing.
            if (attached.erase(m[1]))
                forSurface(m[1], [](WaylandToplevel& t) { t.bufferCommitted = true; });
        } else if (line.find("->") == std::string::npos &&
                   std::regex_search(line, m, enterOutput)) {
            // An enter seen before the buffer commit is ignored, so enteredOutput implies the
            // order commit then enter.
            forSurface(m[1], [](WaylandToplevel& t) {
                if (t.bufferCommitted)
                    t.enteredOutput = true;
            });
        }
    }
    // Destroyed toplevels are included, in creation order.
    return toplevels;
}

} // namespace e2e
