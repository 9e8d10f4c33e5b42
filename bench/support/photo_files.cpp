// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "photo_files.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench::support {

namespace fs = std::filesystem;

namespace {

// 4000 × 3 = 12000 bytes; write emits each row with no padding bytes, so the header's sizes hold
// only while this stays a multiple of 4.
constexpr std::uint32_t rowBytes = photoWidth * 3; // a multiple of 4: no padding
// PhotoFolder writes entry i with seed i, so LastBMP.bmp gets seed 0 and each BMPn gets seed n.
constexpr std::array<const char*, 6> photoNames{"LastBMP.bmp", "BMP1.bmp", "BMP2.bmp",
                                                "BMP3.bmp",    "BMP4.bmp", "BMP5.bmp"};

// Stores the low `count` bytes of `value`, least significant first, as BMP fields are
// little-endian: value 54 with count 4 gives the hex bytes 36 00 00 00.
void put(std::vector<char>& bytes, std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// seed < 0: white.
void write(const fs::path& path, int seed) {
    // 14 bytes of file header and a 40-byte info header; the bytes left zero mean no compression
    // and no colour table.
    std::vector<char> header(54, 0);
    header[0] = 'B';
    header[1] = 'M';
    // Whole file size: 54 + 12000 × 3000 = 36000054 bytes, within the four-byte field.
    put(header, 2, 54 + rowBytes * photoHeight, 4);
    put(header, 10, 54, 4);
    put(header, 14, 40, 4);
    put(header, 18, photoWidth, 4);
    put(header, 22, photoHeight, 4);
    put(header, 26, 1, 2);
    put(header, 28, 24, 2);
    put(header, 34, rowBytes * photoHeight, 4);
    std::ofstream out(path, std::ios::binary);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::vector<char> row(rowBytes);
    std::uint32_t grain = 12345u + static_cast<std::uint32_t>(seed);
    for (int y = 0; y < photoHeight; ++y) {
        for (int x = 0; x < photoWidth; ++x) {
            // Linear congruential step, wrapping modulo 2^32; bits 16 to 19 give noise from 0 to
            // 15.
            grain = grain * 1103515245u + 12345u;
            const int noise = static_cast<int>((grain >> 16) & 15);
            if (seed < 0) {
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = static_cast<char>(255);
                continue;
            }
            // 24-bit BMP pixels are blue, green, red: blue steps every 16 columns and by 40 per
            // seed, green every 12 rows, red along the diagonal.
            row[3 * x] = static_cast<char>((x / 16 + seed * 40 + noise) & 255);
            row[3 * x + 1] = static_cast<char>((y / 12 + noise) & 255);
            row[3 * x + 2] = static_cast<char>(((x + y) / 28 + seed * 70) & 255);
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    // Checked once after all the writes; a failed open also lands here, since writes to a failed
    // stream do nothing.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

void writePhoto(const fs::path& path, int seed) {
    write(path, seed);
}

void writeWhitePhoto(const fs::path& path) {
    write(path, -1);
}

PhotoFolder::PhotoFolder() {
    std::string pattern = (fs::temp_directory_path() / "quarvel-photos-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    for (std::size_t i = 0; i < photoNames.size(); ++i)
        writePhoto(folder_ / photoNames[i], static_cast<int>(i));
}

PhotoFolder::~PhotoFolder() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void PhotoFolder::linkInto(const fs::path& folder) const {
    // A link costs nothing; a save at the program's end replaces the run's
    // name, never the photo itself.
    for (const char* name : photoNames)
        fs::create_hard_link(folder_ / name, folder / name);
}

} // namespace bench::support
