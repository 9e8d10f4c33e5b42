#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

namespace painting {

// Records of an open undo step, one after the other. The room grows by half
// again as a stroke goes on, and stays from step to step; a closing step can
// take the whole block over instead of a copy.
template <class T> class GrowingBuffer {
public:
    // Grows by at least `leastGrowth` items, so short strokes do not grow it
    // again and again.
    explicit GrowingBuffer(std::size_t leastGrowth) : leastGrowth_(leastGrowth) {}

    T* data() { return items_.get(); }
    const T* data() const { return items_.get(); }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }

    // Makes room for `more` items past the end; may throw std::bad_alloc,
    // leaving the buffer as it was.
    void reserveMore(std::size_t more) {
        if (size_ + more <= capacity_)
            return;
        const std::size_t capacity = std::max(size_ + more, capacity_ * 3 / 2 + leastGrowth_);
        auto grown = std::make_unique_for_overwrite<T[]>(capacity);
        std::copy_n(items_.get(), size_, grown.get());
        items_ = std::move(grown);
        capacity_ = capacity;
    }
    // Counts items written past the end, within the room reserved.
    void grow(std::size_t by) { size_ += by; }
    void clear() { size_ = 0; }

    // The whole block, handed over; the buffer starts again empty, with room
    // of the same size. May throw std::bad_alloc, leaving the buffer as it was.
    std::unique_ptr<T[]> handOver() {
        auto room = std::make_unique_for_overwrite<T[]>(capacity_);
        std::unique_ptr<T[]> block = std::move(items_);
        items_ = std::move(room);
        size_ = 0;
        return block;
    }

private:
    std::size_t leastGrowth_;
    std::unique_ptr<T[]> items_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace painting
