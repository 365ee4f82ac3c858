#pragma once

#include <string>

#include "sim/board_reader.h"
#include "sim/machine.h"

namespace kelvora::sim {

// Builders for the device kinds a board file can place. Each lives next to the
// models it builds; the board file reader calls them for its sections.

// The optional "id" of a device entry, the name a board timeline uses for it; two
// devices with one id are a board error.
std::string ReadDeviceId(const Machine& m, const BoardNode& entry);

// "smbus_host": the host controller's register set at its I/O base.
void AddSmbusHost(Machine& m, const BoardNode& node);
// One entry of "smbus": a slave on the host's bus.
void AddSmbusDevice(Machine& m, const BoardNode& node);
// One entry of "isa": a chip at an ISA base.
void AddIsaDevice(Machine& m, const BoardNode& node);
// One entry of "superio": a Super-I/O part at a configuration port.
void AddSuperIoDevice(Machine& m, const BoardNode& node);
// The "monitor" object of a PCI function: the monitor built into a south bridge.
void AddPciMonitor(Machine& m, PciFunction& function, const BoardNode& node);

}  // namespace kelvora::sim
