#pragma once
#include <memory>

#include "sim/board_reader.h"
#include "sim/chips/catalog.h"
#include "sim/chips/monitor_chip.h"
#include "sim/machine.h"

namespace kelvora::sim {

// Reads an "isa" or "smbus" entry's keys ("registers", "banks", "inputs", "id") into
// the chip and places it in the machine: behind an ISA index/data pair at the base,
// or on the SMBus at the address together with its sub-clients.
void PlaceMonitorChip(Machine& m, const BoardNode& entry, const ChipPlacement& at,
                      std::unique_ptr<MonitorChip> chip);

// The catalog builder of one model: `Design` is the model's static description.
template <typename Model, const auto& Design>
void BuildMonitorChip(Machine& m, const BoardNode& entry, const ChipPlacement& at) {
    auto chip = std::make_unique<Model>(Design);
    chip->PowerOn();
    PlaceMonitorChip(m, entry, at, std::move(chip));
}

template <typename Model, const auto& Design>
ChipEntry MonitorEntry() {
    return ChipEntry{Design.chip.name, Design.chip.places, &BuildMonitorChip<Model, Design>};
}

template <const ChipDesign& Design, typename Model = MonitorChip>
ChipEntry PlainEntry() {
    return ChipEntry{Design.name, Design.places, &BuildMonitorChip<Model, Design>};
}

}  // namespace kelvora::sim
