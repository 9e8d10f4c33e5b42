// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The programs the tests drive and the library that starts them.

#include "child_process.h"
#include "installed_program.h"
#include "x_server.h"

#include <string>

namespace e2e {

using testsupport::ChildProcess;
using testsupport::environmentWith;
using testsupport::Pipe;
using testsupport::readToEnd;
using testsupport::run;
using testsupport::RunResult;
using testsupport::Start;
using testsupport::XServer;
using namespace std::chrono_literals;

// Absolute paths of the programs, as CMake found them; each throws with the
// program's name when it is missing.
inline std::string xdotool() {
    return testsupport::installedProgram(E2E_XDOTOOL, "xdotool");
}
inline std::string imageMagickImport() {
    return testsupport::installedProgram(E2E_IMPORT, "import-im6.q16");
}
inline std::string imageMagickConvert() {
    return testsupport::installedProgram(E2E_CONVERT, "convert-im6.q16");
}
inline std::string weston() {
    return testsupport::installedProgram(E2E_WESTON, "weston");
}
inline std::string westonScreenshooter() {
    return testsupport::installedProgram(E2E_WESTON_SCREENSHOOTER, "weston-screenshooter");
}
// Runs a program in another folder: `env -C folder program`.
inline std::string envCommand() {
    return testsupport::installedProgram(E2E_ENV, "env");
}

} // namespace e2e
