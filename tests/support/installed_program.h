// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace testsupport {

// The absolute path of a program CMake looked for with find_program
// (`foundPath`: empty or ending in -NOTFOUND when it found none); throws with
// the program's name when it is not installed.
std::string installedProgram(const char* foundPath, const char* name);

} // namespace testsupport
