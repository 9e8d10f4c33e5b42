// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "child_process.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A private X server (Xvfb, 1024 x 768 at 24 bits) on a display number that
// was free, accepting connections once this is built; stopped when this
// object goes.
class XServer {
public:
    XServer();

    // ":N"
    const std::string& display() const { return display_; }
    // Our environment pointed at this server alone, for a Qt program at its
    // natural scale, with `changes` as for environmentWith.
    std::vector<std::string> environment(std::map<std::string, std::string> changes = {}) const;

private:
    std::string display_;
    std::unique_ptr<ChildProcess> xvfb_;
};

} // namespace testsupport
