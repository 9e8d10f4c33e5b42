// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace app {

// The start-up message for a picture file that cannot be read: the reader's failure,
// the file, and that the file stays untouched until a save would go over it, when it
// is moved to the rescue folder.
std::string unreadablePictureMessage(const std::exception& failure, const std::string& path);

// Runs `read`, a read of the picture file `path` at the start; its failure is given
// again with unreadablePictureMessage.
template <class Read> auto readAtStart(const std::string& path, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const std::exception& failure) {
        throw std::runtime_error(unreadablePictureMessage(failure, path));
    }
}

} // namespace app
