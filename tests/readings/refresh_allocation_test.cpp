// Counts the program's allocations while a flag is up. The replacement operators
// serve every test of this program; they only count inside a Counting scope.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "readings/fake_chip_ports.h"
#include "settings/defaults.h"

// The replaced operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

int* volatile g_sink = nullptr;  // keeps the probe allocation from being elided
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

struct Counting {
    Counting() {
        g_allocations = 0;
        g_counting = true;
    }
    ~Counting() { g_counting = false; }
    long Allocations() const { return g_allocations.load(); }
};

}  // namespace

void* operator new(std::size_t size) {
    if (g_counting)
        ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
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

namespace kelvora {
namespace {

TEST(RefreshAllocation, CounterSeesAnAllocation) {
    Counting c;
    g_sink = new int(3);
    EXPECT_EQ(c.Allocations(), 1);
    delete g_sink;
}

TEST(RefreshAllocation, RefreshAndTestsAllocateNothing) {
    test::ChipBench b(0x34);
    b->profile.tempCount = 3;
    b->chipAccess.isaMutex = std::make_unique<test::NotingMutex>(b.ports);
    static_cast<test::NotingMutex&>(*b->chipAccess.isaMutex).waitedAt.reserve(4);
    static_cast<test::NotingMutex&>(*b->chipAccess.isaMutex).releasedAt.reserve(4);
    b.ports.regs[0x28] = 100;
    ComputeDefaults(*b);
    ApplyLimits(*b);
    Counting c;
    RefreshVoltsAndFans(*b);
    RefreshTemps(*b);
    EvaluateChannelTests(*b, false);
    EXPECT_EQ(c.Allocations(), 0);
    EXPECT_GT(b->readings.fan[0], 0) << "the refresh did read the chip";
}

}  // namespace
}  // namespace kelvora
