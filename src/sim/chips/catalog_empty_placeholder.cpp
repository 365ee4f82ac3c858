// Replaced by the chip models' own tables.
#include "sim/chips/catalog.h"

namespace kelvora::sim {

const std::vector<ChipEntry>& MonitorChipEntries() {
    static const std::vector<ChipEntry> entries;
    return entries;
}

}  // namespace kelvora::sim
