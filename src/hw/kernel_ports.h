#pragma once
#include <string>

#include "hw/hw_state.h"
#include "platform/port_claims.h"

namespace kelvora {

struct System;

// Whether start-up may touch the ports of `span`, where it would reach `device` ("SMBus
// host"): not when a driver of the kernel holds any of them, or when the system cannot
// tell, unless the command line said --force-ports. A held range is told once on the
// platform's warnings output, which driver holds it, and kept in HwState::kernelHeld;
// asked again (for this device or another one reached there), the same answer comes
// without a second line. `place` is the PCI function
// whose decoding puts the range there, when there is one. Without a seam to ask
// (a simulated board) every range is free.
bool MayUsePorts(System& s, const char* device, PortSpan span, const PciPlace* place = nullptr);

// The line that tells a held range, ending in a line feed.
std::string KernelHeldLine(const KernelHeldRange& held);

}  // namespace kelvora
