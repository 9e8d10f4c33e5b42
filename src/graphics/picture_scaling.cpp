// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/picture_scaling.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace graphics {

namespace {

// A weight of 1 along one axis. The weights of one target pixel add up to
// exactly this, so a picture of one colour comes out as exactly that colour.
constexpr std::uint32_t weightOne = 1u << 16;

// The picture pixels one target pixel takes its colour from, along one axis:
// `count` of them from `first`, their weights at `weightsAt`.
struct Span {
    int first;
    int count;
    std::size_t weightsAt;
};

struct AxisMap {
    std::vector<Span> spans; // one per target pixel of the clipped area
    std::vector<std::uint32_t> weights;
    bool shrinks = false;

    int lowest() const { return spans.front().first; }
    int highest() const { return spans.back().first + spans.back().count; }
};

// Maps the target pixels [from, to) of an axis on which the picture pixels
// [sourceStart, sourceStart + sourceLength) fill [destinationStart,
// destinationStart + destinationLength), into `map`, whose room is reused.
void mapAxis(AxisMap& map, int sourceStart, int sourceLength, int destinationStart,
             int destinationLength, int from, int to) {
    map.spans.clear();
    map.weights.clear();
    const std::int64_t s = sourceLength, d = destinationLength;
    map.shrinks = s > d;
    const auto wholeWeight = static_cast<std::uint32_t>(d * weightOne / s);
    for (int t = from; t < to; ++t) {
        const std::int64_t i = t - destinationStart;
        if (!map.shrinks) {
            map.spans.push_back({sourceStart + static_cast<int>(i * s / d), 1, map.weights.size()});
            map.weights.push_back(weightOne);
            continue;
        }
        // Measured in 1/d of a picture pixel, the target pixel covers
        // [i*s, (i+1)*s) and picture pixel k covers [k*d, (k+1)*d).
        const std::int64_t begin = i * s, end = begin + s;
        const std::int64_t firstPixel = begin / d, lastPixel = (end - 1) / d;
        map.spans.push_back({sourceStart + static_cast<int>(firstPixel),
                             static_cast<int>(lastPixel - firstPixel + 1), map.weights.size()});
        std::uint32_t total = 0;
        std::size_t heaviest = map.weights.size();
        for (std::int64_t k = firstPixel; k <= lastPixel; ++k) {
            // Rounded down, so the remainder below is never negative. The
            // pixels between the first and the last are covered whole.
            const bool whole = k != firstPixel && k != lastPixel;
            const auto weight =
                whole ? wholeWeight
                      : static_cast<std::uint32_t>(
                            (std::min((k + 1) * d, end) - std::max(k * d, begin)) * weightOne / s);
            map.weights.push_back(weight);
            if (weight > map.weights[heaviest])
                heaviest = map.weights.size() - 1;
            total += weight;
        }
        map.weights[heaviest] += weightOne - total;
    }
}

using RowBuffers = std::array<std::vector<std::uint8_t>, 4>;

// Room for the maps and rows of a drawing, kept for the next one: a pointer
// move redraws a few pixels of the painting many times a second, and then
// asks for no memory at all. One per thread, as the client area may be drawn
// on another thread while the window system starts.
struct Scratch {
    AxisMap columns;
    AxisMap rows;
    RowBuffers rowBuffers;
    std::vector<std::uint32_t> rowSums;
    std::vector<std::uint16_t> run;
};

Scratch& scratch() {
    thread_local Scratch kept;
    return kept;
}

bool plainTrueColour(const Bitmap& bitmap) {
    return bitmap.bitsPerPixel() == 32 && !bitmap.masks();
}

// The picture rows at hand, numbered as in the whole picture.
class Rows {
public:
    explicit Rows(const PictureBand& band) : band_(band) {}

    const Bitmap& pixels() const { return band_.pixels; }
    const std::uint8_t* row(int y) const { return band_.pixels.row(y - band_.first); }
    std::uint32_t rawPixel(int x, int y) const { return band_.pixels.rawPixel(x, y - band_.first); }
    // The see-through colour: the bottom-left pixel of the rows at hand (the
    // picture's, when they are all of it).
    std::uint32_t seeThrough() const { return band_.pixels.rawPixel(0, band_.pixels.height() - 1); }

private:
    const PictureBand& band_;
};

// Rows of picture pixels [x0, x1), pixelBytes() bytes each: blue, green, red,
// and with four a fourth that is 1 for a pixel that is drawn. A see-through
// pixel is all zero. Plain 24 and 32-bit pictures without see-through pixels
// (photos, and the program's own) are read in place; a 32-bit picture's fourth
// byte is then whatever the file held and must be ignored.
class RowReader {
public:
    RowReader(const Rows& picture, bool transparent, int x0, int x1, RowBuffers& buffers)
        : picture_(picture), transparent_(transparent),
          inPlace_(!transparent &&
                   (plainTrueColour(picture.pixels()) || picture.pixels().bitsPerPixel() == 24)),
          pixelBytes_(inPlace_ && picture.pixels().bitsPerPixel() == 24 ? 3 : 4),
          seeThrough_(picture.seeThrough()), x0_(x0), x1_(x1), buffers_(buffers) {
        if (!inPlace_)
            for (auto& rowBuffer : buffers_)
                rowBuffer.resize(4 * static_cast<std::size_t>(x1 - x0));
    }

    std::size_t pixelBytes() const { return pixelBytes_; }

    // Row y, in one of four buffers, so that four rows can be at hand at once.
    const std::uint8_t* row(int y, std::size_t buffer = 0) {
        if (inPlace_)
            return picture_.row(y) + pixelBytes_ * static_cast<std::size_t>(x0_);
        std::uint8_t* out = buffers_[buffer].data();
        for (int x = x0_; x < x1_; ++x, out += 4) {
            const std::uint32_t raw = picture_.rawPixel(x, y);
            if (transparent_ && raw == seeThrough_) {
                std::memset(out, 0, 4);
                continue;
            }
            const Rgb c = picture_.pixels().decode(raw);
            out[0] = c.b;
            out[1] = c.g;
            out[2] = c.r;
            out[3] = 1;
        }
        return buffers_[buffer].data();
    }

private:
    const Rows& picture_;
    bool transparent_;
    bool inPlace_;
    std::size_t pixelBytes_;
    std::uint32_t seeThrough_;
    int x0_;
    int x1_;
    RowBuffers& buffers_;
};

// A colour channel from its weighted sum over both axes.
std::uint8_t rounded(std::uint32_t sum) {
    return static_cast<std::uint8_t>((sum + (1u << 23)) >> 24);
}

// Rows of equal weight are first added up unweighted, in 16 bits: this many
// fit without overflow (255 * 257 = 65535).
constexpr int rowsPerRun = 257;

// Adds `weight` times each of `count` values to `sums`: both of 16 bits, so
// that the processor works out many of the products at a time. Kept a call of
// its own: inlined, the compiler takes the weight for 32 bits again and
// multiplies in 32 bits, at twice the work.
template <class Value>
[[gnu::noinline]] void addProducts(std::uint32_t* sums, const Value* values, std::uint16_t weight,
                                   std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t value = values[i];
        sums[i] += std::uint32_t{weight} * std::uint32_t{value};
    }
}

// Adds `weight` times each of `count` values to `sums`. Below one, a weight
// fits in 16 bits.
template <class Value>
void addWeighted(std::uint32_t* sums, const Value* values, std::uint32_t weight,
                 std::size_t count) {
    if (weight == weightOne) {
        for (std::size_t i = 0; i < count; ++i)
            sums[i] += std::uint32_t{values[i]} << 16;
        return;
    }
    addProducts(sums, values, static_cast<std::uint16_t>(weight), count);
}

// The weighted sum of the picture rows that one target row covers, per byte
// of the rows as the reader gives them: `count` bytes into `sums`, with `run`
// as room for adding up rows of equal weight.
void sumRows(RowReader& reader, const AxisMap& rows, const Span& down, std::uint32_t* sums,
             std::uint16_t* run, std::size_t count) {
    std::fill_n(sums, count, 0);
    const std::uint32_t* weights = &rows.weights[down.weightsAt];
    for (int k = 0; k < down.count;) {
        const std::uint32_t w = weights[k];
        int end = k + 1;
        while (end < down.count && end - k < rowsPerRun && weights[end] == w)
            ++end;
        if (w != 0 && end - k == 1) {
            // A row of its own, as the partly covered ones at either end are.
            addWeighted(sums, reader.row(down.first + k), w, count);
        } else if (w != 0) {
            std::fill_n(run, count, 0);
            int r = k;
            // Four rows at a time: a quarter of the passes over the run.
            for (; r + 3 < end; r += 4) {
                const std::uint8_t* a = reader.row(down.first + r, 0);
                const std::uint8_t* b = reader.row(down.first + r + 1, 1);
                const std::uint8_t* c = reader.row(down.first + r + 2, 2);
                const std::uint8_t* d = reader.row(down.first + r + 3, 3);
                for (std::size_t i = 0; i < count; ++i)
                    run[i] = static_cast<std::uint16_t>(run[i] + a[i] + b[i] + c[i] + d[i]);
            }
            for (; r < end; ++r) {
                const std::uint8_t* a = reader.row(down.first + r, 0);
                for (std::size_t i = 0; i < count; ++i)
                    run[i] = static_cast<std::uint16_t>(run[i] + a[i]);
            }
            addWeighted(sums, run, w, count);
        }
        k = end;
    }
    // 16 bits of fraction are more than the colours need; with 8 a whole
    // weighted sum over both axes fits in 32 bits (255 << 24 at most).
    for (std::size_t i = 0; i < count; ++i)
        sums[i] = (sums[i] + 128) >> 8;
}

// Adds the weighted row sums of `count` pixels across to `sum`.
template <std::size_t pixelBytes>
void addAcross(std::uint32_t (&sum)[4], const std::uint32_t* s, const std::uint32_t* w, int count) {
    for (int k = 0; k < count; ++k, s += pixelBytes)
        for (std::size_t c = 0; c < pixelBytes; ++c)
            sum[c] += w[k] * s[c];
}

// At least one axis shrinks. The averages are taken on the stored sRGB values,
// not on linear light: a thin dark line on white then keeps more of its
// darkness in a thumbnail (what a child needs to find a drawing again), it is
// what other toolkits' smooth scaling shows, and it needs no conversion tables.
// Rows first: the weighted sum of the covered picture rows, then across it.
void drawAveraged(Bitmap& target, const Rect& area, const Rows& picture, bool transparent,
                  Scratch& room) {
    const AxisMap& columns = room.columns;
    const AxisMap& rows = room.rows;
    const int x0 = columns.lowest();
    RowReader reader(picture, transparent, x0, columns.highest(), room.rowBuffers);
    const std::size_t pixelBytes = reader.pixelBytes();
    const std::size_t bytes = pixelBytes * static_cast<std::size_t>(columns.highest() - x0);
    std::vector<std::uint32_t>& rowSums = room.rowSums;
    std::vector<std::uint16_t>& run = room.run;
    rowSums.resize(bytes);
    run.resize(bytes);
    const bool plainTarget = plainTrueColour(target);
    for (int ty = area.top; ty < area.bottom; ++ty) {
        sumRows(reader, rows, rows.spans[static_cast<std::size_t>(ty - area.top)], rowSums.data(),
                run.data(), bytes);
        for (int tx = area.left; tx < area.right; ++tx) {
            const Span& across = columns.spans[static_cast<std::size_t>(tx - area.left)];
            std::uint32_t sum[4] = {0, 0, 0, 0};
            const std::uint32_t* s =
                &rowSums[pixelBytes * static_cast<std::size_t>(across.first - x0)];
            const std::uint32_t* w = &columns.weights[across.weightsAt];
            if (pixelBytes == 3)
                addAcross<3>(sum, s, w, across.count);
            else
                addAcross<4>(sum, s, w, across.count);
            if (transparent) {
                // sum[3] is how much of the target pixel the drawn pixels cover;
                // the rest shows what was there.
                const Rgb under = target.pixel(tx, ty);
                const std::uint32_t rest = (weightOne << 8) - sum[3];
                sum[0] += rest * under.b;
                sum[1] += rest * under.g;
                sum[2] += rest * under.r;
            }
            const Rgb colour{rounded(sum[2]), rounded(sum[1]), rounded(sum[0])};
            if (plainTarget) {
                std::uint8_t* out = target.row(ty) + 4 * static_cast<std::size_t>(tx);
                out[0] = colour.b;
                out[1] = colour.g;
                out[2] = colour.r;
                out[3] = 0;
            } else {
                target.setRawPixel(tx, ty, target.encode(colour));
            }
        }
    }
}

// Neither axis shrinks: every target pixel is one picture pixel.
void drawNearest(Bitmap& target, const Rect& area, const Rows& picture, bool transparent,
                 const AxisMap& columns, const AxisMap& rows) {
    const bool plain = !transparent && plainTrueColour(picture.pixels()) && plainTrueColour(target);
    const bool copyRows = plain && columns.highest() - columns.lowest() == area.width();
    const std::uint32_t seeThrough = picture.seeThrough();
    for (int ty = area.top; ty < area.bottom; ++ty) {
        const int sy = rows.spans[static_cast<std::size_t>(ty - area.top)].first;
        std::uint8_t* out = target.row(ty) + 4 * static_cast<std::size_t>(area.left);
        if (copyRows) {
            std::memcpy(out, picture.row(sy) + 4 * static_cast<std::size_t>(columns.lowest()),
                        4 * static_cast<std::size_t>(area.width()));
            continue;
        }
        if (plain) {
            // Whole pixels, the fourth byte left clear as encode() leaves it.
            const std::uint8_t* in = picture.row(sy);
            for (const Span& across : columns.spans) {
                std::uint32_t pixel;
                std::memcpy(&pixel, in + 4 * static_cast<std::size_t>(across.first), 4);
                pixel &= 0x00ffffffu;
                std::memcpy(out, &pixel, 4);
                out += 4;
            }
            continue;
        }
        for (int tx = area.left; tx < area.right; ++tx) {
            const int sx = columns.spans[static_cast<std::size_t>(tx - area.left)].first;
            const std::uint32_t raw = picture.rawPixel(sx, sy);
            if (transparent && raw == seeThrough)
                continue;
            target.setRawPixel(tx, ty, target.encode(picture.pixels().decode(raw)));
        }
    }
}

} // namespace

void drawPicture(Bitmap& target, const Rect& clip, const PictureBand& band,
                 const PicturePlacement& placement) {
    const Rect& source = placement.source;
    const Rect& destination = placement.destination;
    if (band.pixels.isNull() || source.empty() ||
        source.intersected({0, 0, band.pixels.width(), band.height}) != source)
        return;
    const Rect area =
        destination.intersected(clip).intersected({0, 0, target.width(), target.height()});
    if (area.empty())
        return;
    Scratch& room = scratch();
    mapAxis(room.columns, source.left, source.width(), destination.left, destination.width(),
            area.left, area.right);
    mapAxis(room.rows, source.top, source.height(), destination.top, destination.height(), area.top,
            area.bottom);
    const Rows rows(band);
    if (room.columns.shrinks || room.rows.shrinks)
        drawAveraged(target, area, rows, placement.transparent, room);
    else
        drawNearest(target, area, rows, placement.transparent, room.columns, room.rows);
}

void drawPicture(Bitmap& target, const Rect& clip, const Bitmap& picture,
                 const PicturePlacement& placement) {
    drawPicture(target, clip, PictureBand{picture, 0, picture.height()}, placement);
}

RowRange sourceRows(int row, int pictureLength, int targetLength) {
    const std::int64_t p = pictureLength, t = targetLength;
    if (p <= t) {
        const int first = static_cast<int>(row * p / t);
        return {first, first + 1};
    }
    // As mapAxis: target row i covers [i*p, (i+1)*p) in 1/t of a picture row.
    return {static_cast<int>(row * p / t), static_cast<int>(((row + 1) * p - 1) / t + 1)};
}

Bitmap scaledTo(const Bitmap& picture, int width, int height) {
    Bitmap scaled = Bitmap::filled(width, height, Rgb{255, 255, 255});
    const Rect whole{0, 0, width, height};
    drawPicture(scaled, whole, picture, {{0, 0, picture.width(), picture.height()}, whole});
    return scaled;
}

} // namespace graphics
