// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace bench::support {

// A fresh folder holding a copy of a program, as a child would find it on
// first start, and private home, configuration, data, cache and runtime
// folders inside it; removed afterwards.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::filesystem::path& program);
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& program() const { return copy_; }
    // HOME and the XDG folders pointed at the private ones, as changes for
    // testsupport::environmentWith.
    std::map<std::string, std::string> variables() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path copy_;
};

} // namespace bench::support
