// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Large picture files are read a row at a time, the picture straight into
// place and a thumbnail a band at a time: both must give exactly what reading
// the whole file gives, in every form, also for files cut short.
#include "bmp_test_support.h"
#include "graphics/bmp.h"
#include "graphics/error.h"
#include "graphics/picture_scaling.h"
#include "storage/files.h"
#include "storage/loaded_picture.h"
#include "storage/picture_files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace bmptest;
using testsupport::TempFolder;

struct Form {
    const char* name;
    Bytes file;
};

// Files of a megabyte and more, the size read row by row, and smaller ones.
std::vector<Form> forms() {
    const Bitmap photo = makePattern(700, 600, 24);
    const Bitmap indexed = makePattern(1100, 1000, 8, 200);
    const Bitmap masked = makePattern(800, 700, 16, 0, masks565);
    const Bitmap wide = makePattern(9000, 40, 32);
    const Bitmap rle = makePattern(1100, 1000, 8, 16);
    Bytes cutShort = buildFile(layoutFor(photo));
    cutShort.resize(cutShort.size() * 2 / 3 + 7);
    FileLayout farPixels = layoutFor(photo);
    farPixels.pixels.insert(farPixels.pixels.begin(), 100'000, 0);
    farPixels.pixelOffset = 54 + 100'000;
    FileLayout rleLayout = layoutFor(rle);
    rleLayout.compression = 1;
    rleLayout.pixels = encodeRle(rle, false);
    return {
        {"24 bits, bottom-up", buildFile(layoutFor(photo))},
        {"24 bits, top-down", buildFile(layoutFor(photo, 40, true))},
        {"8 bits with colours", buildFile(layoutFor(indexed, 124))},
        {"16 bits with masks", buildFile(layoutFor(masked, 56))},
        {"32 bits, wider than high", buildFile(layoutFor(wide))},
        {"cut short", cutShort},
        {"pixels far behind the headers", buildFile(farPixels)},
        {"RLE8, read whole", buildFile(rleLayout)},
        {"small, read whole", buildFile(layoutFor(makePattern(90, 70, 24)))},
    };
}

TEST(LargePicture, ReadsExactlyWhatTheWholeFileGives) {
    TempFolder folder;
    for (const Form& form : forms()) {
        SCOPED_TRACE(form.name);
        const std::string path = folder.file("picture.bmp");
        storage::files::writeAtomically(path, form.file);
        const Bitmap expected = storage::decodePicture(form.file).picture;
        const Bitmap picture = storage::readPicture(path).picture;
        expectSameRaw(expected, picture, form.name);
        EXPECT_EQ(picture.palette(), expected.palette());
        EXPECT_EQ(picture.masks(), expected.masks());
        // The thumbnail, read a band at a time, is the whole picture shrunk.
        const Bitmap thumbnail = storage::readThumbnail(path, 64);
        EXPECT_TRUE(graphics::samePixels(thumbnail, graphics::scaledTo(expected, 64, 64)));
    }
}

TEST(LargePicture, FailuresNameTheFileWithTheReadersMessages) {
    TempFolder folder;
    const std::string path = folder.file("picture.bmp");
    struct Case {
        const char* name;
        Bytes file;
        graphics::Message message;
    };
    FileLayout tooLarge = layoutFor(makePattern(700, 600, 24));
    tooLarge.width = 40'000;
    tooLarge.height = 40'000;
    Bytes notBmp = buildFile(layoutFor(makePattern(700, 600, 24)));
    notBmp[0] = 'P';
    const Case cases[] = {
        {"beyond the pixel cap", buildFile(tooLarge), graphics::Message::outOfResources},
        {"no BMP at all", notBmp, graphics::Message::bitmapNotValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage::files::writeAtomically(path, c.file);
        for (const auto& read : {+[](const std::string& p) { storage::readPicture(p); },
                                 +[](const std::string& p) { storage::readThumbnail(p, 64); }}) {
            try {
                read(path);
                ADD_FAILURE() << "no failure";
            } catch (const graphics::Error& e) {
                EXPECT_EQ(e.message(), c.message);
                EXPECT_EQ(e.path(), path);
            }
        }
    }
}

} // namespace
