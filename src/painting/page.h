// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace painting {

// A block of memory that the records of an undo step are written into, one
// after the other. Pages of one size come and go cheaply, as the allocator
// hands freed ones out again; a step's last page is cut to what it holds.
class Page {
public:
    // Throws std::bad_alloc when there is no memory for it.
    explicit Page(std::size_t capacity)
        : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(capacity)), capacity_(capacity) {}
    // A page moved from holds nothing and has no room: none takes it for one
    // with memory.
    Page(Page&& other) noexcept
        : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    Page& operator=(Page&& other) noexcept {
        bytes_ = std::move(other.bytes_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }

    std::uint8_t* data() { return bytes_.get(); }
    std::size_t size() const { return size_; }
    // Bytes that fit past the end.
    std::size_t room() const { return capacity_ - size_; }
    // The memory the page takes.
    std::size_t bytes() const { return capacity_; }

    // Counts bytes written past the end, within the room.
    void grow(std::size_t by) { size_ += by; }
    // Holds the first `size` bytes of its room from now on.
    void resize(std::size_t size) { size_ = std::min(size, capacity_); }
    // Moves what the page holds to a block of just that size; throws
    // std::bad_alloc, leaving the page as it was, when there is no memory.
    void cutToSize() {
        if (size_ == capacity_)
            return;
        auto cut = std::make_unique_for_overwrite<std::uint8_t[]>(size_);
        std::memcpy(cut.get(), bytes_.get(), size_);
        bytes_ = std::move(cut);
        capacity_ = size_;
    }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_;
};

} // namespace painting
