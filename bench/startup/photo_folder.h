#pragma once

#include <cstdint>
#include <filesystem>

namespace bench::startup {

// A folder of photos as a family's camera gives them: five slot files and a
// LastBMP.bmp, each 4000 x 3000 at 24 bits per pixel (36 MB), made once and
// linked into each run's program folder.
class PhotoFolder {
public:
    PhotoFolder();
    ~PhotoFolder();
    PhotoFolder(const PhotoFolder&) = delete;
    PhotoFolder& operator=(const PhotoFolder&) = delete;

    // Puts the photos into a program's folder.
    void linkInto(const std::filesystem::path& folder) const;
    // The bytes of the painting's own picture (LastBMP.bmp's pixels).
    static std::uint64_t paintingBytes();

private:
    std::filesystem::path folder_;
};

} // namespace bench::startup
