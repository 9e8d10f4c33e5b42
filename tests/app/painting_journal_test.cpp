// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal beside LastBMP.bmp: a program that ends without a close loses
// no finished change, and a journal that does not fit is set aside and told.
#include "main_screen_fixture.h"

#include "graphics/bmp.h"
#include "graphics/content_hash.h"
#include "graphics/error.h"
#include "picture_checks.h"
#include "storage/files.h"
#include "storage/rescue.h"

#include <filesystem>
#include <fstream>

namespace apptest {
namespace {

using graphics::Bitmap;
using ui::Held;
using ui::PointerButton;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Adds a journal path, BMP reading and writing in the program folder, and a three-event stroke to
// the screen fixture.
class PaintingJournalTest : public MainScreenTest {
protected:
    std::string journal() { return folder.file("LastBMP.journal"); }
    const Bitmap& picture() { return mainScreen().painting().current(); }

    // Presses at the start point, moves with Left held through the midpoint to the end, then
    // releases. For example, stroke(10, 10, 300, 200) passes through (155, 105).
    void stroke(int x0, int y0, int x1, int y1) {
        pressOnPainting(x0, y0);
        moveOnPainting((x0 + x1) / 2, (y0 + y1) / 2, Held::of(PointerButton::Left));
        moveOnPainting(x1, y1, Held::of(PointerButton::Left));
        // release takes client coordinates, so the origin is added here by hand.
        release({paintingOrigin.x + x1, paintingOrigin.y + y1}, PointerButton::Left);
    }
    void writePicture(const std::string& name, const Bitmap& picture) {
        storage::files::writeAtomically(folder.file(name), graphics::bmp::write(picture));
    }
    Bitmap readPicture(const std::string& name) {
        return graphics::bmp::read(storage::files::readAll(folder.file(name)));
    }
};

// Two strokes, a clear, an undo of that clear, then one more stroke. After an end without a close,
// both the picture and the undo step back must come from the journal.
TEST_F(PaintingJournalTest, AnEndWithoutACloseLosesNoFinishedChangeNorTheHistory) {
    start();
    stroke(10, 10, 300, 200);
    stroke(20, 400, 500, 30);
    mainScreen().clearPainting();
    mainScreen().undo();
    // The undo has restored the two strokes, and this is the state one undo should reach after the
    // restart.
    const Bitmap beforeLast = picture();
    stroke(100, 100, 100, 450);
    const Bitmap drawn = picture();
    // The screen is dropped without closeRequested, so nothing is saved to LastBMP.bmp by a close.
    end();

    start();
    EXPECT_TRUE(services.errors.empty());
    EXPECT_TRUE(testsupport::samePicture(picture(), drawn));
    mainScreen().undo();
    EXPECT_TRUE(testsupport::samePicture(picture(), beforeLast));
    // What is drawn after the start goes on in the same journal.
    stroke(5, 5, 590, 500);
    const Bitmap drawnAgain = picture();
    end();
    start();
    EXPECT_TRUE(testsupport::samePicture(picture(), drawnAgain));
}

// After a close the journal is gone and the BMP holds the picture, so the next start has no
// history to undo.
TEST_F(PaintingJournalTest, ACloseSavesAndRemovesTheJournal) {
    start();
    stroke(10, 10, 300, 200);
    const Bitmap drawn = picture();
    ASSERT_TRUE(close());
    EXPECT_FALSE(fs::exists(journal()));
    EXPECT_TRUE(testsupport::samePicture(readPicture("LastBMP.bmp"), drawn));
    start();
    EXPECT_TRUE(testsupport::samePicture(picture(), drawn));
    EXPECT_FALSE(mainScreen().painting().canUndo());
}

// A swap writes both pictures to their files; what is drawn after it is kept
// over the new painting.
TEST_F(PaintingJournalTest, AfterASwapTheJournalFollowsTheNewPainting) {
    struct Case {
        const char* name;
        bool slotFilled;
    };
    // Both cases share one fixture, so each case ends the screen and deletes the files before
    // setting up its own.
    for (const Case c : {Case{"a filled slot", true}, Case{"an empty slot", false}}) {
        SCOPED_TRACE(c.name);
        end();
        for (const char* name : {"LastBMP.bmp", "LastBMP.journal", "BMP2.bmp"})
            fs::remove(folder.file(name));
        // A painting of another size, so that the white page of an empty slot
        // keeps it.
        writePicture("LastBMP.bmp", Bitmap::filled(800, 600, testsupport::colours::green));
        if (c.slotFilled)
            writePicture("BMP2.bmp", Bitmap::filled(600, 512, testsupport::colours::blue));
        start();
        stroke(10, 10, 300, 200);
        const Bitmap parked = picture();
        // The later check reads BMP2.bmp as the parked picture, so slot 1 here goes with that
        // file.
        mainScreen().swapSlot(1);
        stroke(50, 400, 550, 400);
        const Bitmap drawn = picture();
        end();

        start();
        // The streamed message is only evaluated when the expectation fails, so front() is then
        // taken on a non-empty vector.
        EXPECT_TRUE(services.errors.empty()) << services.errors.front();
        EXPECT_TRUE(testsupport::samePicture(picture(), drawn));
        EXPECT_TRUE(testsupport::samePicture(readPicture("BMP2.bmp"), parked));
    }
}

TEST_F(PaintingJournalTest, ACloseWhoseSaveFailsKeepsTheJournalForTheNextStart) {
    // A folder where the picture file belongs: nothing can be saved there.
    fs::create_directory(folder.file("LastBMP.bmp"));
    start();
    stroke(10, 10, 300, 200);
    const Bitmap drawn = picture();
    // The failed close leaves the journal behind, and the next start must replay it.
    EXPECT_FALSE(close());
    end();
    fs::remove(folder.file("LastBMP.bmp"));
    // The failed save reported an error, which would otherwise spoil the empty check below.
    services.errors.clear();

    start();
    EXPECT_TRUE(services.errors.empty());
    EXPECT_TRUE(testsupport::samePicture(picture(), drawn));
}

TEST_F(PaintingJournalTest, AJournalThatDoesNotFitIsSetAsideToldAndNeverApplied) {
    const Bitmap file = Bitmap::filled(600, 512, testsupport::colours::blue);
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const std::vector<Case> cases{
        {"the picture file was changed by another program",
         [&] { writePicture("LastBMP.bmp", file); }},
        {"the journal is damaged",
         [&] {
             writePicture("LastBMP.bmp", file);
             // Opening for both in and out does not truncate, so only the single byte at offset 30
             // changes.
             std::fstream bytes(journal(), std::ios::in | std::ios::out | std::ios::binary);
             bytes.seekp(30);
             bytes.put('\x7f');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        for (const char* name : {"LastBMP.bmp", "LastBMP.journal"})
            fs::remove(folder.file(name));
        start();
        stroke(10, 10, 300, 200);
        stroke(30, 300, 400, 20);
        end();
        c.spoil();
        // The bytes are captured after spoiling, so they can be compared with the copy set aside.
        const Bytes before = storage::files::readAll(journal());
        services.errors.clear();

        start();
        // Exactly one message is expected, whichever of the two spoils was applied.
        ASSERT_EQ(services.errors.size(), 1u);
        const std::string& message = services.errors[0];
        EXPECT_TRUE(message.starts_with("The drawing kept since the last close does not fit"))
            << message;
        // The last word of the message is the kept path plus one trailing character, which is cut
        // off before the file is read.
        const std::string keptAt = message.substr(message.rfind(' ') + 1);
        EXPECT_TRUE(keptAt.starts_with(storage::rescueFolder())) << message;
        EXPECT_EQ(storage::files::readAll(keptAt.substr(0, keptAt.size() - 1)), before);
        EXPECT_FALSE(fs::exists(journal()));
        // The picture file written by spoil shows with no change from the journal, and there is
        // nothing to undo.
        EXPECT_TRUE(testsupport::samePicture(picture(), file));
        EXPECT_FALSE(mainScreen().painting().canUndo());
        // Drawing goes on in a new journal, which the next start takes.
        stroke(5, 5, 500, 500);
        const Bitmap drawn = picture();
        end();
        services.errors.clear();
        start();
        EXPECT_TRUE(services.errors.empty());
        EXPECT_TRUE(testsupport::samePicture(picture(), drawn));
    }
}

} // namespace
} // namespace apptest
