#include "graphics/error.h"

namespace graphics {

std::string reportText(const std::string& message) {
    if (!message.empty() && message.back() > '.')
        return message + ".";
    return message;
}

} // namespace graphics
