// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/loaded_picture.h"

#include "graphics/bmp.h"

namespace storage {

// The whole file is decoded first, so a bad file throws before anything is kept. Only a
// run-length-encoded file is turned to true colour and keeps its bytes, tied to the drawable's
// revision at this moment, so bytesFor gives them back only while that revision still matches.
LoadedPicture decodePicture(std::vector<std::uint8_t> bytes) {
    graphics::Bitmap picture = graphics::bmp::read(bytes);
    if (!graphics::bmp::isRunLengthEncoded(bytes))
        return {std::move(picture), {}};
    graphics::Bitmap drawable = graphics::trueColour(picture);
    const std::uint64_t revision = drawable.revision();
    return {std::move(drawable), OriginalFile(std::move(bytes), revision)};
}

std::vector<std::uint8_t> encodePicture(const graphics::Bitmap& picture,
                                        const OriginalFile& original) {
    // An uncompressed picture came with a default OriginalFile, whose empty bytes make bytesFor
    // give nullptr, so it always goes to the writer.
    if (const std::vector<std::uint8_t>* bytes = original.bytesFor(picture))
        return *bytes;
    return graphics::bmp::write(picture);
}

} // namespace storage
