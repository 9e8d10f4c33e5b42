// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/painting_journal.h"

#include "graphics/error.h"
#include "storage/rescue.h"

namespace app {

using painting::JournalRecorder;

// Both append callbacks go through journalFile, so whichever frame comes first also writes the
// opening frame.
PaintingJournal::PaintingJournal(storage::FolderSource folder, painting::Painting& painting)
    : folder_(std::move(folder)), painting_(painting),
      recorder_(
          {[this](std::span<const std::uint8_t> frame) { journalFile().append(frame); },
           [this](std::span<const std::uint8_t> frame) { return journalFile().tryAppend(frame); },
           [this](const graphics::Bitmap& picture) { noteOpening(picture); }}) {}

void PaintingJournal::noteOpening(const graphics::Bitmap& picture) {
    // Only the first change after a journal is due takes the opening; later calls find none
    // pending.
    if (pending_ == Opening::none)
        return;
    opening_ = pending_ == Opening::fromFile ? JournalRecorder::opening(picture)
                                             : JournalRecorder::openingOnWhitePage(picture);
    pending_ = Opening::none;
}

void PaintingJournal::resume() {
    const std::string path = storage::pathOf(folder_, storage::journalFile);
    const graphics::Bitmap& start = painting_.current();
    // Set before reading, so that with no journal the first change opens from the picture the file
    // gave.
    pending_ = Opening::fromFile;
    const storage::JournalContents contents = storage::readJournal(path);
    file_ = std::make_unique<storage::JournalFile>(path);
    using State = storage::JournalContents::State;
    // setAside always throws, so a damaged journal is never replayed.
    if (contents.state == State::damaged)
        setAside(path.c_str());
    // `start` refers to the live picture, which the replay changes, so asRead copies it before the
    // replay.
    if (contents.state != State::absent) {
        // A replay that fails midway leaves the painting as its file gave it.
        const graphics::Bitmap asRead = start;
        try {
            painting::replayJournal(painting_, contents.frames);
        } catch (const std::exception&) {
            painting_.replace(asRead);
            setAside(path.c_str());
        }
        // Recording goes on after the journal's sound length, with no new opening frame.
        file_->goOn(contents.soundLength);
        begun_ = true;
        pending_ = Opening::none;
    }
    painting_.setRecorder(&recorder_);
}

// Always throws, naming the rescue path, or the old path when the move failed; in that case file_
// is dropped and the recorder detached for the rest of the run.
void PaintingJournal::setAside(const char* path) {
    std::string keptAt = path;
    try {
        keptAt = storage::moveToRescueFolder(path);
    } catch (const graphics::Error&) {
        // It stays where it is, and nothing may write over it.
        file_.reset();
    }
    painting_.setRecorder(file_ ? &recorder_ : nullptr);
    throw graphics::Error(graphics::Message::journalNotApplied, keptAt);
}

storage::JournalFile& PaintingJournal::journalFile() {
    // The recorder is attached only while file_ exists, so file_ is set here.
    if (!begun_) {
        file_->begin(opening_);
        begun_ = true;
    }
    return *file_;
}

void PaintingJournal::settle(std::initializer_list<const graphics::Bitmap*> pictures) {
    if (!begun_)
        return;
    // A null entry is settled as the white page.
    for (const graphics::Bitmap* picture : pictures)
        file_->append(picture ? JournalRecorder::settled(*picture)
                              : JournalRecorder::settled(painting::Painting::whitePage()));
    file_->flush();
}

void PaintingJournal::saved() {
    if (!file_)
        return;
    if (begun_) {
        // The journal is emptied and flushed, and the next change opens a new one from the file's
        // picture.
        file_->remove();
        file_->flush();
    }
    begun_ = false;
    pending_ = Opening::fromFile;
}

void PaintingJournal::replacing(const std::function<void()>& change, FileAfterSwap file) {
    // Detached while change runs, so the swap itself is not journalled; with no file_ it stays
    // detached.
    painting_.setRecorder(nullptr);
    change();
    recorder_.restart();
    if (!file_)
        return;
    if (begun_)
        file_->remove();
    begun_ = false;
    pending_ = file == FileAfterSwap::holdsPainting ? Opening::fromFile : Opening::onWhitePage;
    painting_.setRecorder(&recorder_);
}

} // namespace app
