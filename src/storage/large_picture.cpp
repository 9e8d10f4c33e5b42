#include "storage/large_picture.h"

#include "graphics/bmp.h"
#include "graphics/error.h"
#include "graphics/picture_scaling.h"

#include <algorithm>
#include <vector>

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

// Reads picture rows [first, first + into.height()) into `into`; rows the file
// does not hold stay zero, as the reader leaves them.
void readRows(const files::ReadingFile& file, const graphics::bmp::Layout& layout, int first,
              graphics::Bitmap& into) {
    const std::size_t stride = into.stride();
    for (int r = 0; r < into.height(); ++r) {
        // The stored rows run the other way round from the picture's, unless
        // it is top-down: fileRow gives one from the other both ways.
        const auto stored = static_cast<std::uint64_t>(layout.fileRow(first + r));
        file.readAt(layout.pixelStart + stored * stride, {into.row(r), stride});
    }
}

} // namespace

std::optional<graphics::Bitmap> readLargePicture(const files::ReadingFile& file) {
    const std::optional<graphics::bmp::Layout> layout = largeLayout(file);
    if (!layout)
        return std::nullopt;
    graphics::Bitmap picture = layout->picture(static_cast<int>(layout->header.height));
    readRows(file, *layout, 0, picture);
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
    for (int row = 0; row < size; ++row) {
        const graphics::RowRange rows = graphics::sourceRows(row, height, size);
        graphics::Bitmap band = layout->picture(rows.end - rows.first);
        readRows(file, *layout, rows.first, band);
        drawPicture(thumbnail, {0, row, size, row + 1},
                    graphics::PictureBand{band, rows.first, height}, placement);
    }
    return thumbnail;
}

} // namespace storage
