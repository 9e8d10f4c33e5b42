#pragma once

#include "child_process.h"

#include <memory>
#include <string>
#include <vector>

namespace bench::support {

// A private X server (Xvfb) on a display number that was free; stopped when
// this object goes.
class XServer {
public:
    XServer();

    // ":N"
    const std::string& display() const { return display_; }
    // The environment changes that point a Qt program at this server alone.
    std::vector<std::string> environment() const;

private:
    std::string display_;
    std::unique_ptr<ChildProcess> xvfb_;
};

} // namespace bench::support
