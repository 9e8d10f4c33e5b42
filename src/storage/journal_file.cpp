// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/journal_file.h"

#include "graphics/content_hash.h"
#include "storage/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace storage {

namespace {

// Every journal starts with this line; readJournal calls a file whose start differs damaged, and
// one holding only part of it absent.
constexpr std::string_view kindLine = "Quarvel journal 1\n";
constexpr std::size_t frameHead = journalFrameHead;
// The seed for every frame fingerprint; writeFrame and readJournal must use the same one, or every
// frame reads as spoilt.
constexpr std::uint64_t frameSeed = 0x4A4F55524E414CULL;
// A journal is a few bytes per point; one this large is not ours.
constexpr std::uint64_t largestJournal = std::uint64_t{512} << 20;
// The room kept for frames waiting to be written: a long stroke hands over a
// few kilobytes at a time.
constexpr std::size_t queueRoom = 256 * 1024;

// Least significant byte first, whatever the machine's order: {0x34, 0x12} with 2 bytes gives
// 0x1234.
std::uint64_t readLittle(const std::uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t{p[i]} << (8 * i);
    return value;
}

// The inverse of readLittle; bytes of `value` beyond the first `bytes` are dropped.
void putLittle(std::uint8_t* out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool allZero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// Loops because write may take less than asked; EINTR retries, and a zero-byte write counts as
// failure so the loop cannot spin. errno is left from the failed call for fail().
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// "/a/b.journal" gives "/a/"; a bare name gives "." so the current folder is flushed.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Makes a new name in the folder lasting: without it a power cut could leave
// the folder without the file.
void flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

JournalContents readJournal(const std::string& path) {
    JournalContents contents;
    // files::exists is false for a folder or device, so access also checks presence; only a
    // missing path is absent, and anything else present goes to readAll, which throws for it and
    // so makes it damaged.
    if (!files::exists(path) && ::access(path.c_str(), F_OK) != 0)
        return contents;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = files::readAll(path);
    } catch (const std::exception&) {
        contents.state = JournalContents::State::damaged;
        return contents;
    }
    if (bytes.size() > largestJournal) {
        contents.state = JournalContents::State::damaged;
        return contents;
    }
    const std::span<const std::uint8_t> all(bytes);
    // Only as many bytes as the file has are compared, so a file of five bytes cut inside the
    // first line matches and is reported absent below, not damaged.
    const std::size_t lineLength = std::min(all.size(), kindLine.size());
    const bool kindMatches = std::equal(
        all.begin(), all.begin() + static_cast<std::ptrdiff_t>(lineLength), kindLine.begin());
    if (!kindMatches) {
        contents.state = JournalContents::State::damaged;
        return contents;
    }
    if (all.size() < kindLine.size())
        return contents; // cut short as it was being made: nothing in it yet
    std::size_t at = kindLine.size();
    contents.soundLength = at;
    contents.state = JournalContents::State::whole;
    // Each pass takes one frame; soundLength moves only past a whole frame, so goOn can cut the
    // file there.
    while (at < all.size()) {
        const auto rest = all.subspan(at);
        std::uint64_t length = 0;
        bool sound = rest.size() >= frameHead;
        if (sound) {
            length = readLittle(rest.data(), 4);
            // Comparing with rest.size() - frameHead, never adding to length, keeps the check from
            // overflowing.
            sound = length <= rest.size() - frameHead &&
                    graphics::hashBytes(rest.subspan(frameHead, length), frameSeed) ==
                        readLittle(rest.data() + 4, 8);
        }
        if (!sound) {
            // Only the last frame can be cut short, and a power cut may leave
            // zeros where it was to be.
            const bool last =
                rest.size() < frameHead || frameHead + length >= rest.size() || allZero(rest);
            contents.state =
                last ? JournalContents::State::tornTail : JournalContents::State::damaged;
            if (!last)
                contents.frames.clear();
            return contents;
        }
        const auto frame = rest.subspan(frameHead, length);
        contents.frames.emplace_back(frame.begin(), frame.end());
        at += frameHead + length;
        contents.soundLength = at;
    }
    return contents;
}

// path_ is declared before folder_, so it is already set when folderOf reads it.
JournalFile::JournalFile(std::string path) : path_(std::move(path)), folder_(folderOf(path_)) {}

// stopping_ is set under the lock so run's wait sees it; run returns only on an empty queue, so
// pending tasks are written before the join.
JournalFile::~JournalFile() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    closeFile();
}

void JournalFile::begin(std::span<const std::uint8_t> opening) {
    hand(Task::begin, opening);
}

void JournalFile::goOn(std::uint64_t length) {
    std::uint8_t bytes[8];
    putLittle(bytes, length, 8);
    hand(Task::goOn, bytes);
}

void JournalFile::append(std::span<const std::uint8_t> frame) {
    hand(Task::append, frame);
}

bool JournalFile::tryAppend(std::span<const std::uint8_t> frame) {
    return hand(Task::append, frame, false);
}

void JournalFile::remove() {
    hand(Task::remove, {});
}

// Each task is queued as its kind byte, an 8-byte length and its bytes; handed_ counts it for
// flush, and the thread starts on the first call with writing_ given the same room, so the swap in
// run keeps both buffers sized.
bool JournalFile::hand(Task task, std::span<const std::uint8_t> bytes, bool mayGrow) {
    {
        std::lock_guard lock(mutex_);
        const std::size_t size = 1 + 8 + bytes.size();
        if (queued_.capacity() == 0)
            queued_.reserve(queueRoom);
        // tryAppend refuses here instead of letting insert reallocate.
        if (!mayGrow && queued_.capacity() - queued_.size() < size)
            return false;
        std::uint8_t head[9] = {static_cast<std::uint8_t>(task)};
        putLittle(head + 1, bytes.size(), 8);
        queued_.insert(queued_.end(), head, head + 9);
        queued_.insert(queued_.end(), bytes.begin(), bytes.end());
        ++handed_;
        if (!thread_.joinable()) {
            writing_.reserve(queueRoom);
            thread_ = std::thread([this] { run(); });
        }
    }
    wake_.notify_one();
    return true;
}

bool JournalFile::flush() {
    std::unique_lock lock(mutex_);
    // finished_ counts tasks taken off the queue, done or skipped after a failure, so flush
    // returns even when writing has failed.
    done_.wait(lock, [this] { return finished_ == handed_; });
    return !failed_;
}

void JournalFile::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (queued_.empty())
            return;
        // Everything handed over so far goes in one write to the disk.
        writing_.swap(queued_);
        const bool failedBefore = failed_;
        lock.unlock();
        // After a failure later batches are read and counted but not performed, so the file keeps
        // what came before it.
        bool ok = !failedBefore;
        const char* what = "write";
        std::uint64_t tasks = 0;
        for (std::span<const std::uint8_t> rest(writing_); !rest.empty(); ++tasks) {
            const auto task = static_cast<Task>(rest[0]);
            const std::size_t size = readLittle(rest.data() + 1, 8);
            if (ok && !perform(task, rest.subspan(9, size))) {
                ok = false;
                what = task == Task::remove ? "remove" : "write";
            }
            rest = rest.subspan(9 + size);
        }
        writing_.clear();
        // A queue grown for a large frame (a pasted picture) gives its room back.
        if (writing_.capacity() > 4 * queueRoom) {
            writing_.shrink_to_fit();
            writing_.reserve(queueRoom);
        }
        // One fdatasync per batch makes all its frames durable; skipped when no file is open.
        if (ok && fd_ >= 0 && ::fdatasync(fd_) != 0)
            ok = false;
        // Reported only for the first failed batch, with errno from the failing call.
        if (!ok && !failedBefore)
            fail(what);
        lock.lock();
        failed_ = failed_ || !ok;
        // failed_ is set before finished_ advances, so a flush woken here sees the failure.
        finished_ += tasks;
        done_.notify_all();
    }
}

bool JournalFile::perform(Task task, std::span<const std::uint8_t> bytes) {
    switch (task) {
    case Task::begin: {
        closeFile();
        // O_TRUNC starts afresh; O_NOFOLLOW refuses a link at the path.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return false;
        const std::span<const std::uint8_t> line(
            reinterpret_cast<const std::uint8_t*>(kindLine.data()), kindLine.size());
        if (!writeAll(fd_, line) || !writeFrame(bytes))
            return false;
        // The file may be a new name in its folder; the flush result is not checked.
        flushFolder(folder_);
        return true;
    }
    case Task::goOn:
        closeFile();
        // No O_CREAT: a missing file fails; cutting to the sound length drops a torn tail, and the
        // seek puts new frames after it.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(readLittle(bytes.data(), 8))) == 0 &&
               ::lseek(fd_, 0, SEEK_END) >= 0;
    case Task::append:
        // Until a journal is begun there is nothing to add to.
        return fd_ < 0 || writeFrame(bytes);
    case Task::remove:
        closeFile();
        // A file already missing counts as removed.
        return ::unlink(path_.c_str()) == 0 || errno == ENOENT;
    }
    return false;
}

bool JournalFile::writeFrame(std::span<const std::uint8_t> frame) {
    std::uint8_t head[frameHead];
    // 4-byte length then 8-byte fingerprint, the layout readJournal checks.
    putLittle(head, frame.size(), 4);
    putLittle(head + 4, graphics::hashBytes(frame, frameSeed), 8);
    return writeAll(fd_, head) && writeAll(fd_, frame);
}

void JournalFile::fail(const char* what) {
    std::fprintf(stderr, "Quarvel: cannot %s the journal %s: %s\n", what, path_.c_str(),
                 std::strerror(errno));
}

// fd_ set to -1 tells append and run that no file is open.
void JournalFile::closeFile() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace storage
