// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <set>
#include <string>

namespace testsupport {

// A fresh temporary folder, removed with everything in it when this goes,
// read-only parts included. Its mode is 0755 so that a test's child process
// that dropped root privileges can still see into it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    std::string operator/(const std::string& name) const { return file(name); }
    // The names in the folder.
    std::set<std::string> names() const;

private:
    std::string path_;
};

} // namespace testsupport
