// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal file: frames appended and read back, and what a cut or a
// spoilt byte leaves of it.
#include "storage/files.h"
#include "storage/journal_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using storage::JournalContents;
using storage::JournalFrame;
using State = JournalContents::State;
namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

const std::vector<JournalFrame> threeFrames{
    {'O', 1, 2, 3}, {'L', 9, 8, 7, 6, 5, 4}, {'E', 'K', 42, 0, 0, 255, 17}};

class JournalFileTest : public ::testing::Test {
protected:
    std::string path() const { return folder.file("LastBMP.journal"); }

    // A journal of the three frames, as the writer leaves it.
    Bytes written() {
        {
            // The inner scope destroys the JournalFile before readAll runs, so the bytes read back
            // are those the writer left after flushing and closing.
            storage::JournalFile file(path());
            file.begin(threeFrames[0]);
            file.append(threeFrames[1]);
            file.append(threeFrames[2]);
            EXPECT_TRUE(file.flush());
        }
        return storage::files::readAll(path());
    }

    // Overwrites the journal with exactly the given bytes, truncating whatever was there, so a
    // test can stand in a cut or spoilt file for the real one.
    void put(const Bytes& bytes) {
        std::ofstream out(path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    testsupport::TempFolder folder;
};

TEST_F(JournalFileTest, FramesComeBackWholeAndInOrder) {
    const Bytes bytes = written();
    const JournalContents read = storage::readJournal(path());
    EXPECT_EQ(read.state, State::whole);
    EXPECT_EQ(read.frames, threeFrames);
    // With nothing torn, the sound part is the whole file.
    EXPECT_EQ(read.soundLength, bytes.size());
    // Masking with perms::all keeps only the permission bits: the journal must be readable and
    // writable by its owner alone.
    EXPECT_EQ(fs::status(path()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A kill or a power cut can stop the last write at any byte: the frames
// before it are whole, the cut one is left out and no damage is claimed.
TEST_F(JournalFileTest, ACutAtEveryByteOfTheLastFrameKeepsTheOthers) {
    const Bytes bytes = written();
    // The test takes each frame's size on disk as its bytes plus 12. The third frame has 7 bytes,
    // so the last 19 bytes of the file are that frame's.
    const std::size_t lastStart = bytes.size() - (12 + threeFrames[2].size());
    // Cutting at lastStart itself would leave a whole two-frame journal, and a cut at bytes.size()
    // is the full file. Only the cuts strictly between the two tear the last frame.
    for (std::size_t cut = lastStart + 1; cut < bytes.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        put(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        const JournalContents read = storage::readJournal(path());
        EXPECT_EQ(read.state, State::tornTail);
        EXPECT_EQ(read.frames,
                  std::vector<JournalFrame>(threeFrames.begin(), threeFrames.begin() + 2));
        // The sound length stops where the torn frame began, not at the cut.
        EXPECT_EQ(read.soundLength, lastStart);
    }
    // The last frame's bytes spoilt, or zeros where it was to be.
    for (const std::uint8_t fill : {std::uint8_t{0}, std::uint8_t{0xAB}}) {
        Bytes spoilt = bytes;
        // The first 4 bytes of the last frame are left as written and the rest are overwritten.
        // Whether filled with zeros or with a constant, a bad last frame still counts as a torn
        // tail, not as damage.
        std::fill(spoilt.begin() + static_cast<std::ptrdiff_t>(lastStart) + 4, spoilt.end(), fill);
        put(spoilt);
        const JournalContents read = storage::readJournal(path());
        EXPECT_EQ(read.state, State::tornTail);
        EXPECT_EQ(read.frames.size(), 2u);
    }
}

TEST_F(JournalFileTest, WhatIsNoJournalOrSpoiltBeforeTheEndIsDamaged) {
    const Bytes bytes = written();
    struct Case {
        const char* name;
        std::function<void()> make;
        State state;
    };
    const std::vector<Case> cases{
        {"a byte of the first frame changed",
         [&] {
             Bytes b = bytes;
             // The byte 30 from the end lies before the last frame, which starts 19 from the end.
             // A spoilt byte with whole frames after it makes the journal damaged rather than
             // torn.
             b[b.size() - 30] ^= 0x40;
             put(b);
         },
         State::damaged},
        {"another kind of file",
         [&] {
             // A short file whose bytes do not start as a journal.
             put({'B', 'M', 0, 0, 0, 0, 0, 0, 0});
         },
         State::damaged},
        {"a folder in its place",
         [&] {
             fs::remove(path());
             fs::create_directory(path());
         },
         State::damaged},
        {"no file", [&] { fs::remove_all(path()); }, State::absent},
        {"cut inside its first line", [&] { put(Bytes(bytes.begin(), bytes.begin() + 5)); },
         State::absent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const JournalContents read = storage::readJournal(path());
        EXPECT_EQ(read.state, c.state);
        // No case, damaged or absent, gives any frames back.
        EXPECT_TRUE(read.frames.empty());
        // remove_all also clears the folder case before the next case runs.
        fs::remove_all(path());
    }
}

TEST_F(JournalFileTest, GoingOnCutsTheTornTailAndAppendsAfterTheSoundPart) {
    const Bytes bytes = written();
    // Dropping 3 bytes tears the third frame, so soundLength is where that frame starts.
    put(Bytes(bytes.begin(), bytes.end() - 3));
    const JournalContents torn = storage::readJournal(path());
    ASSERT_EQ(torn.state, State::tornTail);
    {
        storage::JournalFile file(path());
        // Writing resumes at the sound length, so the torn bytes are cut away and the new frame
        // follows the second one.
        file.goOn(torn.soundLength);
        file.append(JournalFrame{'U', 1});
        ASSERT_TRUE(file.flush());
    }
    const JournalContents read = storage::readJournal(path());
    EXPECT_EQ(read.state, State::whole);
    EXPECT_EQ(read.frames, (std::vector<JournalFrame>{threeFrames[0], threeFrames[1], {'U', 1}}));
}

TEST_F(JournalFileTest, RemovedItIsGoneAndLaterFramesWaitForANewBeginning) {
    written();
    storage::JournalFile file(path());
    file.goOn(storage::readJournal(path()).soundLength);
    // After remove, append and flush must not bring the file back: the check below expects no file
    // until begin.
    file.remove();
    file.append(JournalFrame{'E'});
    ASSERT_TRUE(file.flush());
    EXPECT_FALSE(fs::exists(path()));
    // begin starts a fresh journal, holding only this frame.
    file.begin(JournalFrame{'O', 7});
    ASSERT_TRUE(file.flush());
    EXPECT_EQ(storage::readJournal(path()).frames, (std::vector<JournalFrame>{{'O', 7}}));
}

TEST_F(JournalFileTest, AFolderThatIsNotThereFailsTheWritingAndSaysSo) {
    storage::JournalFile file(folder.file("missing/LastBMP.journal"));
    file.begin(JournalFrame{'O', 1});
    file.append(JournalFrame{'E'});
    // The missing subfolder makes writing fail, and flush reports it by returning false.
    EXPECT_FALSE(file.flush());
}

} // namespace
