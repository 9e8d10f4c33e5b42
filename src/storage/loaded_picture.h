// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A picture as read from its file, with what a save needs to give that file back
// untouched. Pure functions over bytes, like the BMP reader and writer beneath.

#include "graphics/bitmap.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace storage {

// The bytes of the file a picture was read from, kept where the writer cannot give
// them back from the pixels (a run-length-encoded BMP), with the picture's revision
// at reading time. A default one keeps nothing.
class OriginalFile {
public:
    OriginalFile() = default;
    OriginalFile(std::vector<std::uint8_t> bytes, std::uint64_t revision)
        : bytes_(std::move(bytes)), revision_(revision) {}

    // The file's bytes while `picture` is still the one read from them (or a copy of
    // it), else nullptr.
    const std::vector<std::uint8_t>* bytesFor(const graphics::Bitmap& picture) const {
        return !bytes_.empty() && picture.revision() == revision_ ? &bytes_ : nullptr;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t revision_ = 0;
};

struct LoadedPicture {
    graphics::Bitmap picture;
    OriginalFile original;
};

// Reads a picture file's bytes; throws graphics::Error with the reader's messages.
// A run-length-encoded file comes as a 32-bit picture, the form it is saved in
// once drawn on, and keeps its bytes for a save of the untouched picture.
LoadedPicture decodePicture(std::vector<std::uint8_t> bytes);

// The bytes of the file for `picture`: the original's while it is untouched, else
// the writer's, in the picture's own form.
std::vector<std::uint8_t> encodePicture(const graphics::Bitmap& picture,
                                        const OriginalFile& original);

} // namespace storage
