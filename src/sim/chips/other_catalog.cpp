// The bridge monitors, Super-I/O parts and add-on SMBus sensors a board file can name.
#include "sim/chips/catalog.h"
#include "sim/chips/other_chips.h"

namespace kelvora::sim {

namespace {

// One bit per place, so a part reachable in two ways can combine them, as the VT82C686A does with
// PCI and SMBus.
constexpr unsigned kPci = PlaceBit(ChipPlace::PciMonitor);
constexpr unsigned kSmbus = PlaceBit(ChipPlace::Smbus);
constexpr unsigned kSuperIo = PlaceBit(ChipPlace::SuperIo);

}  // namespace

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid and callers don't depend on the order of static initialisation.
const std::vector<ChipEntry>& OtherChipEntries() {
    // Several names may share a builder, as the LPC47 parts do. A builder isn't handed the row
    // that chose it, so it can tell such models apart only through its arguments.
    static const std::vector<ChipEntry> entries = {
        {"SiS5595", kPci, BuildSis5595},
        {"SiS5595B", kPci, BuildSis5595B},
        {"VT82C686A", kPci | kSmbus, BuildVia686a},
        {"PC87366", kSuperIo, BuildPc87366},
        {"LPC47B27x", kSuperIo, BuildSmscLpc47},
        {"LPC47B37x", kSuperIo, BuildSmscLpc47},
        {"LPC47M10x", kSuperIo, BuildSmscLpc47},
        {"LPC47M14x", kSuperIo, BuildSmscLpc47},
        {"LPC47S42x", kSuperIo, BuildSmscLpc47},
        {"LM75", kSmbus, BuildLm75},
        {"MAX1617", kSmbus, BuildMax1617Class},
        {"MAX1617A", kSmbus, BuildMax1617Class},
        {"ADM1021", kSmbus, BuildMax1617Class},
        {"ADM1023", kSmbus, BuildMax1617Class},
        {"GL523SM", kSmbus, BuildMax1617Class},
        {"THMC10", kSmbus, BuildMax1617Class},
        {"LM83", kSmbus, BuildMax1617Class},
        {"LM84", kSmbus, BuildMax1617Class},
        {"MAX1618", kSmbus, BuildMax1617Class},
        {"MAX1619", kSmbus, BuildMax1617Class},
        {"MAX1668", kSmbus, BuildMax1617Class},
        {"MAX1805", kSmbus, BuildMax1617Class},
    };
    return entries;
}

}  // namespace kelvora::sim
