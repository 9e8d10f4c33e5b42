// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal's records made again: the same pixels and the same undo history
// as the painting they were recorded on, on every pixel form; and a journal
// that does not fit is refused.
#include "graphics/content_hash.h"
#include "painting/journal_records.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using graphics::Bitmap;
using graphics::Point;
using painting::Frame;
using painting::JournalRecorder;
using painting::Painting;

struct StartPicture {
    const char* name;
    int width, height, bitsPerPixel;
};

const StartPicture startPictures[] = {
    {"white 32-bit page", 600, 512, 32},
    {"24-bit, larger", 801, 603, 24},
    {"8-bit indexed", 600, 512, 8},
    {"4-bit indexed, smaller", 333, 219, 4},
    {"1-bit", 640, 480, 1},
    {"16-bit", 600, 512, 16},
};

// A picture of the form, with something on it, so that undo has pixels to bring back.
Bitmap makeStart(const StartPicture& form) {
    Bitmap picture(form.width, form.height, form.bitsPerPixel);
    if (form.bitsPerPixel <= 8) {
        std::vector<graphics::Rgb> palette{testsupport::colours::white, testsupport::colours::black,
                                           testsupport::colours::red, testsupport::colours::blue};
        palette.resize(std::size_t{1} << std::min(form.bitsPerPixel, 4),
                       testsupport::colours::green);
        picture.setPalette(palette);
    }
    for (int y = 0; y < form.height; ++y)
        picture.fillSpan(
            y, 0, form.width,
            picture.encode(y % 50 < 25 ? testsupport::colours::white : testsupport::colours::blue));
    return picture;
}

// A painting whose every finished change is kept as its journal's frames, with
// the fingerprint of the picture after each.
struct RecordedPainting {
    explicit RecordedPainting(const Bitmap& start) {
        painting.replace(start);
        frames.push_back(JournalRecorder::opening(start));
        after.push_back(graphics::pictureHash(start));
        painting.setRecorder(&recorder);
    }
    Painting painting;
    std::vector<Frame> frames;
    std::vector<std::uint64_t> after;
    void keep(std::span<const std::uint8_t> frame) {
        frames.emplace_back(frame.begin(), frame.end());
        after.push_back(graphics::pictureHash(*painting.picture()));
    }
    JournalRecorder recorder{{[this](std::span<const std::uint8_t> frame) { keep(frame); },
                              [this](std::span<const std::uint8_t> frame) {
                                  keep(frame);
                                  return true;
                              }}};
};

// A child's session: strokes in several colours and widths, a scribble long
// enough to be handed over in parts, two fingers at once, a clear, undo and
// redo, a pasted picture and an undo of it.
void drawSession(Painting& p) {
    p.setLineWidth(16);
    p.setColour(graphics::colours::red);
    p.beginStroke({10, 10});
    for (int i = 1; i < 40; ++i)
        p.strokeTo({10 + i * 13, 10 + (i * 37) % 200});
    p.endStroke();
    p.setLineWidth(1);
    p.setColour(graphics::Colour(0, 160, 0));
    p.beginStroke({300, 400});
    p.strokeTo({50, 20});
    p.strokeTo({599, 511});
    p.endStroke();
    p.beginFingerStroke(1, {100, 300});
    p.beginFingerStroke(2, {400, 300});
    for (int i = 1; i < 20; ++i) {
        p.fingerStrokeTo(1, {100 + i * 5, 300 - i * 9});
        p.fingerStrokeTo(2, {400 - i * 4, 300 + i * 6});
    }
    p.endFingerStroke(1);
    p.endFingerStroke(2);
    p.setLineWidth(4);
    p.beginStroke({300, 250});
    for (int i = 1; i < 3000; ++i)
        p.strokeTo({300 + (i * 7) % 250 - 125, 250 + (i * 13) % 200 - 100});
    p.endStroke();
    p.undo();
    p.redo();
    p.undo();
    p.redo();
    p.clear();
    p.undo();
    p.setLineWidth(4);
    p.setColour(graphics::colours::black);
    p.beginStroke({590, 5});
    p.strokeTo({5, 505});
    p.endStroke();
    p.undo();
    p.replaceWhole(
        Bitmap::filled(p.current().width(), p.current().height() / 2, testsupport::colours::green));
    p.undo();
}

class JournalReplay : public ::testing::TestWithParam<StartPicture> {};

TEST_P(JournalReplay, GivesTheSamePixelsAndTheSameHistory) {
    const Bitmap start = makeStart(GetParam());
    RecordedPainting recorded(start);
    drawSession(recorded.painting);
    // The opening and fifteen changes: more frames when the scribble came in parts.
    EXPECT_GT(recorded.frames.size(), 16u);

    Painting replayed;
    replayed.replace(start);
    painting::replayJournal(replayed, recorded.frames);
    EXPECT_TRUE(testsupport::samePicture(replayed.current(), recorded.painting.current()));
    EXPECT_EQ(replayed.canRedo(), recorded.painting.canRedo());
    // The history was made again too: every undo gives the same picture.
    while (recorded.painting.canUndo()) {
        ASSERT_TRUE(replayed.canUndo());
        recorded.painting.undo();
        replayed.undo();
        ASSERT_EQ(graphics::pictureHash(replayed.current()),
                  graphics::pictureHash(recorded.painting.current()));
    }
    EXPECT_FALSE(replayed.canUndo());
}

// A journal cut after any frame gives the picture as it was after that frame.
TEST_P(JournalReplay, EveryBeginningGivesThePictureOfItsMoment) {
    const Bitmap start = makeStart(GetParam());
    RecordedPainting recorded(start);
    drawSession(recorded.painting);
    for (std::size_t kept = 1; kept <= recorded.frames.size(); ++kept) {
        SCOPED_TRACE("frames kept: " + std::to_string(kept));
        Painting replayed;
        replayed.replace(start);
        painting::replayJournal(replayed, std::span(recorded.frames).first(kept));
        EXPECT_EQ(graphics::pictureHash(replayed.current()), recorded.after[kept - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, JournalReplay, ::testing::ValuesIn(startPictures),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

TEST(JournalMismatch, AJournalOfAnotherPictureOrWithOtherPixelsIsRefused) {
    const Bitmap start = makeStart(startPictures[0]);
    RecordedPainting recorded(start);
    drawSession(recorded.painting);

    Painting other;
    other.replace(makeStart(startPictures[2]));
    EXPECT_THROW(painting::replayJournal(other, recorded.frames), painting::JournalMismatch);

    // A line moved by one pixel: the frame's check finds it.
    std::vector<Frame> moved = recorded.frames;
    Frame& firstStroke = moved[1];
    const auto line = std::find(firstStroke.begin(), firstStroke.end(), std::uint8_t{'L'});
    ASSERT_NE(line, firstStroke.end());
    *(line + 1) ^= 2; // the zigzag form of +1
    Painting replayed;
    replayed.replace(start);
    EXPECT_THROW(painting::replayJournal(replayed, moved), painting::JournalMismatch);

    // A frame cut short inside.
    std::vector<Frame> cut = recorded.frames;
    cut[1].resize(cut[1].size() / 2);
    Painting again;
    again.replace(start);
    EXPECT_THROW(painting::replayJournal(again, cut), painting::JournalMismatch);
}

// After a save the file holds a later picture: the replay starts from there.
TEST(JournalSettled, AStartFromTheSavedPictureMakesOnlyTheLaterChanges) {
    const Bitmap start = makeStart(startPictures[1]);
    RecordedPainting recorded(start);
    Painting& p = recorded.painting;
    p.beginStroke({20, 20});
    p.strokeTo({200, 100});
    p.endStroke();
    const Bitmap saved = p.current();
    recorded.frames.push_back(JournalRecorder::settled(saved));
    p.beginStroke({20, 300});
    p.strokeTo({300, 30});
    p.endStroke();

    for (const Bitmap* from : {&start, &saved}) {
        Painting replayed;
        replayed.replace(*from);
        painting::replayJournal(replayed, recorded.frames);
        EXPECT_TRUE(testsupport::samePicture(replayed.current(), p.current()));
    }
}

// A swap with an empty slot leaves a white page in the former painting's form,
// where a start without a picture file gives the usual white page.
TEST(JournalWhitePage, TakesTheFormOfThePaintingItFollows) {
    const Bitmap form = makeStart(startPictures[3]);
    Painting replayed;
    replayed.current(); // the usual white page
    painting::replayJournal(replayed,
                            std::vector<Frame>{JournalRecorder::openingOnWhitePage(form)});
    const Bitmap& page = replayed.current();
    EXPECT_EQ(page.width(), form.width());
    EXPECT_EQ(page.bitsPerPixel(), form.bitsPerPixel());
    EXPECT_EQ(page.palette(), form.palette());
    EXPECT_EQ(page.pixel(0, 0), testsupport::colours::white);
    EXPECT_EQ(page.pixel(form.width() - 1, form.height() - 1), testsupport::colours::white);
    EXPECT_FALSE(replayed.canUndo());
}

} // namespace
