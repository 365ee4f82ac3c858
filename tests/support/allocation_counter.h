#pragma once
#include <cstddef>

namespace kelvora::test {

// Counts the allocations made through the global operator new on the thread that made
// the instance, while it exists (the test programs link a counting operator new;
// outside such a scope it only allocates). For checking that a hot path allocates
// nothing; the program's other threads (a server's) are not counted.
class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    size_t Count() const;
};

}  // namespace kelvora::test
