// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Picture files read from and written to memory: our BMP reader and writer
// against QImage's BMP support, and against a plain copy of the same bytes.

#include "cases.h"
#include "child_drawing.h"
#include "graphics/bmp.h"
#include "rle8_encoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace bench {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The inputs, made once, and what is wrong with them, if anything.
struct PictureFiles {
    // Members start in declaration order, so both drawings exist before the files are written from
    // them; the RLE8 file encodes the 8-bit drawing.
    graphics::Bitmap drawing32 = childDrawing(32);
    graphics::Bitmap drawing8 = childDrawing(8);
    Bytes file32 = graphics::bmp::write(drawing32);
    Bytes file8 = graphics::bmp::write(drawing8);
    Bytes fileRle8 = encodeRle8File(drawing8);
    // Empty when both readers saw the drawing in every file.
    std::string fault;
};

// A failed load leaves a null 0 x 0 image, which samePixels rejects on its size.
QImage qtRead(const Bytes& file) {
    QImage image;
    image.loadFromData(file.data(), static_cast<int>(file.size()), "BMP");
    return image;
}

bool samePixels(const QImage& a, const graphics::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const graphics::Rgb c = b.pixel(x, y);
            // Only red, green and blue are compared; the top byte QImage returns is ignored.
            if ((a.pixel(x, y) & 0xFFFFFF) != (qRgb(c.r, c.g, c.b) & 0xFFFFFF))
                return false;
        }
    return true;
}

// Both readers must see the drawing in every file, or the timings compare
// different work.
std::string faultOf(const PictureFiles& f) {
    // References into f; the 8-bit and RLE8 files are both held to the 8-bit drawing.
    const struct {
        const char* name;
        const Bytes& file;
        const graphics::Bitmap& drawing;
    } cases[] = {{"32-bit", f.file32, f.drawing32},
                 {"8-bit", f.file8, f.drawing8},
                 {"RLE8", f.fileRle8, f.drawing8}};
    // The first fault found is the one reported; our reader is checked before QImage for each
    // file.
    for (const auto& c : cases) {
        if (!samePixels(graphics::bmp::read(c.file), c.drawing))
            return std::string("our reader misreads the ") + c.name + " file";
        if (!samePixels(qtRead(c.file), c.drawing))
            return std::string("QImage misreads the ") + c.name + " file";
    }
    return {};
}

const PictureFiles& pictureFiles() {
    // Built once, on the first call from whichever case runs first, and before that case's timed
    // loop.
    static const PictureFiles files = [] {
        PictureFiles f;
        f.fault = faultOf(f);
        return f;
    }();
    return files;
}

// Every case that asks skips with the same message, so no timing of a misread file is reported.
bool inputsSound(benchmark::State& state) {
    const std::string& fault = pictureFiles().fault;
    if (fault.empty())
        return true;
    state.SkipWithError(fault.c_str());
    return false;
}

// The registration picks the file through a pointer to member, so one function serves the 32-bit,
// 8-bit and RLE8 reads.
void readQuarvel(benchmark::State& state, const Bytes PictureFiles::*file) {
    if (!inputsSound(state))
        return;
    const Bytes& bytes = pictureFiles().*file;
    for (auto _ : state) {
        graphics::Bitmap picture = graphics::bmp::read(bytes);
        // Using the first row keeps the read from being optimised away.
        benchmark::DoNotOptimize(picture.row(0));
    }
}

void readQImage(benchmark::State& state, const Bytes PictureFiles::*file) {
    if (!inputsSound(state))
        return;
    const Bytes& bytes = pictureFiles().*file;
    for (auto _ : state) {
        QImage image;
        image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
        benchmark::DoNotOptimize(image.constBits());
    }
}

void writeQuarvel(benchmark::State& state) {
    if (!inputsSound(state))
        return;
    const graphics::Bitmap& picture = pictureFiles().drawing32;
    for (auto _ : state) {
        Bytes file = graphics::bmp::write(picture);
        benchmark::DoNotOptimize(file.data());
    }
}

void writeQImage(benchmark::State& state) {
    if (!inputsSound(state))
        return;
    // Decoded once outside the loop, so only saving to a fresh in-memory buffer is timed.
    const QImage image = qtRead(pictureFiles().file32);
    for (auto _ : state) {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        benchmark::DoNotOptimize(file.constData());
    }
}

// The floor: copying the bytes of the 32-bit file into memory already at hand.
void copyFile32(benchmark::State& state) {
    // The floor does not check the inputs, so it runs even when the readers disagree.
    const Bytes& source = pictureFiles().file32;
    // The target is allocated once; only the copy is timed.
    Bytes target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

void registerPictureFileBenchmarks() {
    benchmark::RegisterBenchmark("bmp_read_32/quarvel", readQuarvel, &PictureFiles::file32);
    benchmark::RegisterBenchmark("bmp_read_32/qimage", readQImage, &PictureFiles::file32);
    benchmark::RegisterBenchmark("bmp_read_32/memcpy", copyFile32);
    benchmark::RegisterBenchmark("bmp_write_32/quarvel", writeQuarvel);
    benchmark::RegisterBenchmark("bmp_write_32/qimage", writeQImage);
    // The same floor is registered under the write name too, so each group has its own.
    benchmark::RegisterBenchmark("bmp_write_32/memcpy", copyFile32);
    benchmark::RegisterBenchmark("bmp_read_rle8/quarvel", readQuarvel, &PictureFiles::fileRle8);
    benchmark::RegisterBenchmark("bmp_read_rle8/qimage", readQImage, &PictureFiles::fileRle8);
    benchmark::RegisterBenchmark("bmp_read_8/quarvel", readQuarvel, &PictureFiles::file8);
    benchmark::RegisterBenchmark("bmp_read_8/qimage", readQImage, &PictureFiles::file8);
}

} // namespace bench
