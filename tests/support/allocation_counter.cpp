#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread: the path a test measures runs on the test's thread, while threads of
// the program's own (a metrics server, a socket service) may allocate beside it.
thread_local int tScopes = 0;
thread_local size_t tCount = 0;

void* Allocate(size_t size) {
    if (tScopes > 0)
        ++tCount;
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
    tCount = 0;
    ++tScopes;
}

AllocationCounter::~AllocationCounter() {
    --tScopes;
}

size_t AllocationCounter::Count() const {
    return tCount;
}

}  // namespace kelvora::test
