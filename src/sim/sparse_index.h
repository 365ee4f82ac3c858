#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace kelvora::sim {

// A table of 65536 pointers indexed by a 16-bit key (a port, or a PCI bus, device
// and function), null where nothing is set. It holds only the 256-entry pages that
// have an entry: a machine has a few dozen ports and functions among 65536, and a
// flat table would be half a megabyte to clear at every start. A lookup is two
// loads, as cheap as the flat table's one on the paths that poll ports.
template <typename T>
class SparseIndex {
  public:
    T* Get(uint16_t key) const {
        const Page* page = pages_[key >> 8].get();
        return page != nullptr ? (*page)[key & 0xFFu] : nullptr;
    }

    void Set(uint16_t key, T* value) {
        std::unique_ptr<Page>& page = pages_[key >> 8];
        if (page == nullptr) {
            if (value == nullptr)
                return;
            page = std::make_unique<Page>();  // all null
        }
        (*page)[key & 0xFFu] = value;
    }

    // How many pages hold entries, for measurements.
    int PagesInUse() const {
        int used = 0;
        for (const std::unique_ptr<Page>& page : pages_)
            used += page != nullptr ? 1 : 0;
        return used;
    }

  private:
    using Page = std::array<T*, 256>;
    std::array<std::unique_ptr<Page>, 256> pages_;
};

}  // namespace kelvora::sim
