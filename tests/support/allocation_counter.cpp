/*
 * Routes the replaced operator new forms through one malloc wrapper that counts calls while at
 * least one AllocationCounter is alive. The scope depth and the count are process-wide atomics, so
 * allocations from every thread are counted, not only those of the thread holding the instance.
 */
#include "support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> gScopes{0};
std::atomic<size_t> gCount{0};

void* Allocate(size_t size) {
    if (gScopes.load(std::memory_order_relaxed) > 0)
        gCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the check below would take for exhausted memory, so an
    // empty request asks for one byte.
    if (size == 0)
        size = 1;
    void* p = std::malloc(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

}  // namespace

// The replaceable allocation functions of the whole test binary. Only the plain
// forms are replaced; every one of them pairs malloc with free.
void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so a failure becomes null
    // here.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace kelvora::test {

AllocationCounter::AllocationCounter() {
    // The count is shared: a nested instance restarts it for the outer one too.
    gCount.store(0);
    gScopes.fetch_add(1);
}

AllocationCounter::~AllocationCounter() {
    gScopes.fetch_sub(1);
}

size_t AllocationCounter::Count() const {
    return gCount.load();
}

}  // namespace kelvora::test
