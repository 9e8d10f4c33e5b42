#pragma once

#include <stdexcept>
#include <string>

namespace graphics {

// A failure with the program's own message. It ends the handler it happens in
// and is reported once, at the event loop.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* outOfResources = "Out of system resources";

// The text shown for a failure: a full stop is appended when the message's last
// character sorts after '.'.
std::string reportText(const std::string& message);

} // namespace graphics
