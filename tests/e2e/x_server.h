#pragma once

#include "process.h"

#include <memory>
#include <string>
#include <vector>

namespace e2e {

// A private X server (Xvfb, 1024 x 768 at 24 bits) on a display number that
// was free; stopped when this object goes.
class XServer {
public:
    XServer();

    // The display name, ":number".
    const std::string& display() const { return display_; }
    // Our environment pointed at this server alone.
    std::vector<std::string> environment() const;

private:
    std::string display_;
    std::unique_ptr<Process> xvfb_;
};

} // namespace e2e
