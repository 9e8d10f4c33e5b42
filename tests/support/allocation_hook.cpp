// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "allocation_hook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Only the function pointer itself is shared between threads, so relaxed ordering is enough.
std::atomic<support::AllocationHook> hook{nullptr};

// malloc(0) may return null; asking for one byte keeps operator new's rule that a zero-size
// request gives a distinct non-null pointer.
void* allocate(std::size_t size) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
    // The hook runs before any memory is taken, so a hook that throws refuses the allocation with
    // nothing to undo.
    if (const support::AllocationHook call = hook.load(std::memory_order_relaxed))
        call();
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

// The nothrow forms turn a bad_alloc from the hook or from malloc into a null result.
void* allocateOrNull(std::size_t size) noexcept {
    try {
        return allocateOrThrow(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void support::setAllocationHook(AllocationHook call) {
    hook.store(call, std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
// Every delete form calls free to match the malloc in allocate; the sized forms ignore the size.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
