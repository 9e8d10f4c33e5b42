/*
 * Shows a message as an error through services_, after reportText punctuates it.
 */
#include "toolkit/application.h"

#include "toolkit/error.h"

namespace toolkit {

void Application::report(const std::string& message) {
    services_.showError(reportText(message));
}

} // namespace toolkit
