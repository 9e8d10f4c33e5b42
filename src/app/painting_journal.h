// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "painting/journal_records.h"
#include "painting/painting.h"
#include "storage/journal_file.h"
#include "storage/picture_files.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace app {

// Keeps every finished change of the painting on disk, in a journal beside
// LastBMP.bmp, from the moment the file was last written until it is written
// again: a kill or a power cut then loses at most the line being drawn. The
// next start makes the changes again over the file.
class PaintingJournal {
public:
    PaintingJournal(storage::FolderSource folder, painting::Painting& painting);

    // At start, with the painting as its file gave it (or white): makes the
    // journal's changes again and goes on recording. A journal that does not
    // fit the painting, or is damaged, changes nothing: it is moved to the
    // rescue folder and the failure thrown, naming where it is kept; where it
    // cannot be moved, nothing more is recorded this run, so that it is never
    // written over.
    void resume();
    // Before the picture file is written with one of `pictures` (nullptr: the
    // file is removed, and a start gives a white page): tells the
    // journal, and waits until that is on disk, so that a start after a kill
    // in mid-save finds the journal fitting whichever picture the file holds.
    void settle(std::initializer_list<const graphics::Bitmap*> pictures);
    // The picture file holds the painting: the journal has served.
    void saved();
    // How the picture file stands after a swap: it holds the new painting, or
    // there is none (a white page at the next start).
    enum class FileAfterSwap { holdsPainting, none };
    // Runs `change`, which gives the painting another picture as a swap does,
    // and begins a new journal for it.
    void replacing(const std::function<void()>& change, FileAfterSwap file);

private:
    // Begins the journal at its first frame.
    storage::JournalFile& journalFile();
    void setAside(const char* why);

    storage::FolderSource folder_;
    painting::Painting& painting_;
    painting::JournalRecorder recorder_;
    std::unique_ptr<storage::JournalFile> file_;
    // What the journal to begin at the next change opens with, while none is
    // begun: made from the picture just before that change, which is the one
    // the file holds (or a white page in the picture's form), since fingerprinting
    // a photo costs milliseconds that the start should not pay.
    enum class Opening { none, fromFile, onWhitePage };
    void noteOpening(const graphics::Bitmap& picture);
    Opening pending_ = Opening::none;
    painting::Frame opening_;
    bool begun_ = false;
};

} // namespace app
