#pragma once

#include <string>

namespace e2e {

// Absolute paths of the programs the tests drive, as CMake found them; throws
// with the tool's name when one is missing.
std::string tool(const char* foundPath, const char* name);

inline std::string xvfb() {
    return tool(E2E_XVFB, "Xvfb");
}
inline std::string xdpyinfo() {
    return tool(E2E_XDPYINFO, "xdpyinfo");
}
inline std::string xdotool() {
    return tool(E2E_XDOTOOL, "xdotool");
}
inline std::string imageMagickImport() {
    return tool(E2E_IMPORT, "import-im6.q16");
}

inline std::string imageMagickConvert() {
    return tool(E2E_CONVERT, "convert-im6.q16");
}
inline std::string weston() {
    return tool(E2E_WESTON, "weston");
}
inline std::string westonScreenshooter() {
    return tool(E2E_WESTON_SCREENSHOOTER, "weston-screenshooter");
}
// Runs a program in another folder: `env -C folder program`.
inline std::string envCommand() {
    return tool(E2E_ENV, "env");
}

} // namespace e2e
