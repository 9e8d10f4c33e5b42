// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "painting/change_recorder.h"
#include "painting/painting.h"

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

namespace painting {

// The painting's changes as records of a few bytes, kept in frames: a frame
// holds the records of one finished change (a stroke from its press to its
// release, a clear, an undo, ...) and stands on its own, so that frames can be
// written one after another and a lost last frame takes nothing else with it.
//
// A journal is a frame that names the picture it starts from (its
// fingerprint, see graphics::pictureHash) followed by the frames of the
// changes made to it. Made again in order on that picture, they give the same
// pixels and the same undo history: drawing is deterministic. Each frame ends
// with the fingerprint of pixels its change touched (a stroke's last line, or
// the whole area of a clear, an undo or a paste), so a replay on another
// picture, or by a program that draws differently, is caught at the first
// frame that shows it.

using Frame = std::vector<std::uint8_t>;

// Where a recorder's frames go, on the thread that paints.
struct FrameSink {
    // Takes the frame of a finished change.
    std::function<void(std::span<const std::uint8_t>)> take;
    // Takes a frame of part of a long stroke, when that costs nothing that a
    // pointer move should not pay for; false when it would.
    std::function<bool(std::span<const std::uint8_t>)> tryTake;
    // Told of the picture before each change, so that a journal can name the
    // picture it starts from when its first change comes (optional).
    std::function<void(const graphics::Bitmap&)> aboutToChange = {};
};

// Records the painting's changes and hands over each finished one's frame. A
// long stroke is handed over in parts of a few kilobytes as it goes on.
class JournalRecorder final : public ChangeRecorder {
public:
    explicit JournalRecorder(FrameSink sink);

    // The frame that opens a journal on `start`.
    static Frame opening(const graphics::Bitmap& start);
    // The same on the white page a start without a picture file gives, after
    // which the painting becomes a white page in the form of `form` with a
    // history of its own, as a swap with an empty slot leaves it.
    static Frame openingOnWhitePage(const graphics::Bitmap& form);
    // A frame telling that the picture file now holds `picture`: a replay over
    // it starts after this frame.
    static Frame settled(const graphics::Bitmap& picture);

    void aboutToChange(const graphics::Bitmap& picture) override;
    void line(const graphics::Bitmap& picture, graphics::Point from, graphics::Point to,
              const graphics::Pen& pen, const graphics::Rect& drawn) override;
    void stepEnded(const graphics::Bitmap& picture) override;
    void cleared(const graphics::Bitmap& picture) override;
    void replacedWhole(const graphics::Bitmap& picture) override;
    void undone(const graphics::Bitmap& picture, const graphics::Rect& area) override;
    void redone(const graphics::Bitmap& picture, const graphics::Rect& area) override;
    // Forgets the lines of a change not finished: the painting was replaced.
    void restart();

private:
    void finish(const graphics::Bitmap& picture, const graphics::Rect& area);
    void addCheck(const graphics::Bitmap& picture, const graphics::Rect& area);
    // Hands over the lines so far of a stroke that goes on.
    void handOverPart(const graphics::Bitmap& picture);

    FrameSink sink_;
    // The frame being filled; its room is kept from frame to frame, so a
    // pointer move only writes bytes.
    Frame frame_;
    // The check at a stroke's end (or a part's) covers the pixels of its last
    // line: they show a replay that went otherwise, and cost little to look at.
    graphics::Rect lastDrawn_;
    // What the frame's records so far leave behind: each line is told as a
    // difference from them.
    graphics::Point last_;
    graphics::Pen pen_;
    bool penTold_ = false;
};

// Why a journal cannot be made again on a picture.
class JournalMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the changes of a journal's frames again on `painting`, which holds
// the picture the program starts from: from the first point where the journal
// tells of that very picture (its opening, or a later save of it). Gives the
// number of changes made. Throws JournalMismatch when the journal tells
// nowhere of that picture, a frame is malformed or a change does not give the
// pixels it gave when it was recorded; the changes made until then stay.
std::size_t replayJournal(Painting& painting, std::span<const Frame> frames);

} // namespace painting
