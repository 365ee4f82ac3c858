#pragma once
#include <cstddef>

namespace kelvora::test {

// Counts the allocations made through the global operator new while an instance
// exists (the test programs link a counting operator new; outside such a scope it
// only allocates). For checking that a hot path allocates nothing.
class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    size_t Count() const;
};

}  // namespace kelvora::test
