#pragma once

#include <chrono>
#include <optional>
#include <string>

struct _XDisplay;

namespace startup {

// Watches an X server for the first top-level window of at least a given size
// to be mapped, from the server's own MapNotify event, so the moment is known
// to well under a millisecond.
class MapWatch {
public:
    explicit MapWatch(const std::string& display);
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // The time at which such a window was mapped; nothing after `timeout`.
    std::optional<std::chrono::steady_clock::time_point>
    waitForWindow(int minWidth, int minHeight, std::chrono::milliseconds timeout);

private:
    _XDisplay* display_;
};

} // namespace startup
