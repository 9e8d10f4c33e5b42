// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace storage {

// The journal of the painting's changes since the picture file was last
// written, beside it.
inline constexpr const char* journalFile = "LastBMP.journal";

using JournalFrame = std::vector<std::uint8_t>;

// The bytes the file adds before each frame: its length (4) and fingerprint (8).
inline constexpr std::size_t journalFrameHead = 12;

// A journal file is a line naming its kind, then frames, each its length, a
// fingerprint of its bytes and the bytes. Frames are only ever appended, so a
// kill or a power cut can only cut the last one short.
struct JournalContents {
    enum class State {
        absent,   // no file, or one whose first line was cut short
        whole,    // every frame whole
        tornTail, // the last frame cut short or spoilt, the others whole
        damaged,  // not a journal, or a frame spoilt before the last
    };
    State state = State::absent;
    // The whole frames, in order (none when damaged).
    std::vector<JournalFrame> frames;
    // The length of the file up to the end of the last whole frame.
    std::uint64_t soundLength = 0;
};

// Reads a journal file; a file that cannot be read counts as damaged.
JournalContents readJournal(const std::string& path);

// Writes a journal file on a thread of its own: the calls return at once, and
// what they hand over is on disk (written and flushed) soon after, in order.
// Nothing is written, and no thread started, before the first call. A failure
// to write is told once on the standard error and ends the writing: the file
// then holds what was written before it.
//
// What is handed over waits in a queue of bytes whose room is kept, so that
// handing over a frame costs no allocation while the writing keeps up.
class JournalFile {
public:
    explicit JournalFile(std::string path);
    // Writes what is pending, then ends the thread.
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Starts the file afresh with this first frame.
    void begin(std::span<const std::uint8_t> opening);
    // Goes on with the file as it is, cut to `length` (its sound part).
    void goOn(std::uint64_t length);
    void append(std::span<const std::uint8_t> frame);
    // The same only when the queue has room for it without growing; false
    // when it has not, and then nothing is handed over.
    bool tryAppend(std::span<const std::uint8_t> frame);
    // Removes the file; what is appended later starts no new one until begin.
    void remove();
    // Waits until all that was handed over is done; false when writing failed.
    bool flush();

private:
    enum class Task : std::uint8_t { begin, goOn, append, remove };
    // Queues a task and its bytes; `mayGrow` false refuses when there is no room.
    bool hand(Task task, std::span<const std::uint8_t> bytes, bool mayGrow = true);
    void run();
    // Each returns false on a failure, errno set.
    bool perform(Task task, std::span<const std::uint8_t> bytes);
    bool writeFrame(std::span<const std::uint8_t> frame);
    void fail(const char* what);
    void closeFile();

    std::string path_;
    // Named once: the writing thread allocates nothing while the journal is
    // written.
    std::string folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // Tasks one after another: the task, the length of its bytes (8 bytes),
    // the bytes.
    std::vector<std::uint8_t> queued_;
    std::uint64_t handed_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    bool failed_ = false;
    // Touched by the writing thread only: the queue being written, its room
    // kept too.
    std::vector<std::uint8_t> writing_;
    int fd_ = -1;
    std::thread thread_;
};

} // namespace storage
