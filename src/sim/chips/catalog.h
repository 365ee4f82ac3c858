#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/board_reader.h"
#include "sim/machine.h"

namespace kelvora::sim {

// Where a board file places a chip.
enum class ChipPlace { Isa, Smbus, SuperIo, PciMonitor };

struct ChipPlacement {
    ChipPlace place = ChipPlace::Isa;
    uint16_t where = 0;               // ISA base, SMBus address or configuration port
    PciFunction* function = nullptr;  // for a PCI monitor
};

// Builds the chip described by `entry` (its "chip" key already read) into the
// machine at the placement, failing through entry.Fail() on bad keys.
using ChipBuilder = void (*)(Machine& m, const BoardNode& entry, const ChipPlacement& at);

struct ChipEntry {
    const char* name;  // the "chip" key, as the part is named
    unsigned places;   // bit set of ChipPlace values the part can take
    ChipBuilder build;
};

constexpr unsigned PlaceBit(ChipPlace p) {
    return 1u << static_cast<unsigned>(p);
}

// The chip models, by family group. Each list is defined next to its models.
const std::vector<ChipEntry>& MonitorChipEntries();  // LM78 kind, Winbond, SMBus-only monitors
const std::vector<ChipEntry>& OtherChipEntries();    // bridge monitors, Super-I/O, add-on sensors

}  // namespace kelvora::sim
