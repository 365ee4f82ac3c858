#pragma once
#include "sim/chips/catalog.h"

namespace kelvora::sim {

// Builders of the bridge monitors, Super-I/O parts and add-on sensors; each is
// defined next to its model and listed in OtherChipEntries().
void BuildSis5595(Machine& m, const BoardNode& entry, const ChipPlacement& at);
void BuildSis5595B(Machine& m, const BoardNode& entry, const ChipPlacement& at);
void BuildVia686a(Machine& m, const BoardNode& entry, const ChipPlacement& at);
void BuildPc87366(Machine& m, const BoardNode& entry, const ChipPlacement& at);
void BuildSmscLpc47(Machine& m, const BoardNode& entry, const ChipPlacement& at);
void BuildLm75(Machine& m, const BoardNode& entry, const ChipPlacement& at);
void BuildMax1617Class(Machine& m, const BoardNode& entry, const ChipPlacement& at);

}  // namespace kelvora::sim
