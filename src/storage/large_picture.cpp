// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/large_picture.h"

#include "graphics/bmp.h"
#include "graphics/error.h"
#include "graphics/picture_scaling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace storage {

namespace {

// Smaller files are read whole: that is quick, and they may be of any form.
constexpr std::uint64_t smallestLarge = std::uint64_t{1} << 20;
// Headers and a colour table fit in this many bytes in any usual file.
constexpr std::size_t headBytes = 64 * 1024;

std::optional<graphics::bmp::Layout> largeLayout(const files::ReadingFile& file) {
    if (file.size() < smallestLarge)
        return std::nullopt;
    std::vector<std::uint8_t> head(headBytes);
    head.resize(file.readAt(0, head));
    try {
        graphics::bmp::Layout layout = graphics::bmp::readLayout(head, file.size());
        if (layout.header.rle())
            return std::nullopt;
        return layout;
    } catch (const graphics::Error&) {
        return std::nullopt;
    }
}

// Reads picture rows [first, first + count) into the first rows of `into`;
// what the file does not hold is zero, as the reader leaves it.
void readRows(const files::ReadingFile& file, const graphics::bmp::Layout& layout, int first,
              int count, graphics::Bitmap& into) {
    const std::size_t stride = into.stride();
    for (int r = 0; r < count; ++r) {
        // The stored rows run the other way round from the picture's, unless
        // it is top-down: fileRow gives one from the other both ways.
        const auto stored = static_cast<std::uint64_t>(layout.fileRow(first + r));
        const std::size_t got =
            file.readAt(layout.pixelStart + stored * stride, {into.row(r), stride});
        std::memset(into.row(r) + got, 0, stride - got);
    }
}

// Asks for the picture's memory in large pages where the system gives them: a
// photo's tens of megabytes are then a few dozen page faults, not thousands.
void preferLargePages(graphics::Bitmap& picture) {
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(picture.row(0));
    const std::uintptr_t end =
        begin + picture.stride() * static_cast<std::size_t>(picture.height());
    const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace

std::optional<graphics::Bitmap> readLargePicture(const files::ReadingFile& file) {
    const std::optional<graphics::bmp::Layout> layout = largeLayout(file);
    if (!layout)
        return std::nullopt;
    graphics::Bitmap picture = layout->picture(static_cast<int>(layout->header.height));
    preferLargePages(picture);
    readRows(file, *layout, 0, picture.height(), picture);
    return picture;
}

std::optional<graphics::Bitmap> readLargeThumbnail(const files::ReadingFile& file, int size) {
    const std::optional<graphics::bmp::Layout> layout = largeLayout(file);
    if (!layout)
        return std::nullopt;
    const int width = static_cast<int>(layout->header.width);
    const int height = static_cast<int>(layout->header.height);
    layout->checkSize(height);
    graphics::Bitmap thumbnail = graphics::Bitmap::filled(size, size, graphics::Rgb{255, 255, 255});
    const graphics::PicturePlacement placement{{0, 0, width, height}, {0, 0, size, size}};
    // One band, of the most rows a thumbnail row takes, for every row.
    int bandRows = 0;
    for (int row = 0; row < size; ++row) {
        const graphics::RowRange rows = graphics::sourceRows(row, height, size);
        bandRows = std::max(bandRows, rows.end - rows.first);
    }
    graphics::Bitmap band = layout->picture(bandRows);
    for (int row = 0; row < size; ++row) {
        const graphics::RowRange rows = graphics::sourceRows(row, height, size);
        readRows(file, *layout, rows.first, rows.end - rows.first, band);
        drawPicture(thumbnail, {0, row, size, row + 1},
                    graphics::PictureBand{band, rows.first, height}, placement);
    }
    return thumbnail;
}

} // namespace storage
