// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <filesystem>

namespace bench::support {

// The size of a camera's photo, and its bytes as an uncompressed 24-bit BMP.
inline constexpr int photoWidth = 4000;
inline constexpr int photoHeight = 3000;
inline constexpr std::uint64_t photoPixelBytes = std::uint64_t{photoWidth} * 3 * photoHeight;

// Writes a photo-sized uncompressed 24-bit BMP: soft gradients with some
// grain, different for each seed; or all white, for strokes to show on.
void writePhoto(const std::filesystem::path& path, int seed);
void writeWhitePhoto(const std::filesystem::path& path);

// A folder of photos as a family's camera gives them: five slot files and a
// LastBMP.bmp, made once and linked into each run's program folder.
class PhotoFolder {
public:
    PhotoFolder();
    ~PhotoFolder();
    PhotoFolder(const PhotoFolder&) = delete;
    PhotoFolder& operator=(const PhotoFolder&) = delete;

    // Puts the photos into a program's folder.
    void linkInto(const std::filesystem::path& folder) const;

private:
    std::filesystem::path folder_;
};

} // namespace bench::support
