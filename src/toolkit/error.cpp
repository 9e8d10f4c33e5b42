/*
 * Ends a non-empty message with '.' when its last character sorts after '.'.
 */
#include "toolkit/error.h"

namespace toolkit {

std::string reportText(const std::string& message) {
    if (!message.empty() && message.back() > '.')
        return message + ".";
    return message;
}

} // namespace toolkit
