// Replaced by the SMBus host models.
#include "sim/board_devices.h"

namespace kelvora::sim {

void AddSmbusHost(Machine&, const BoardNode& node) { node.Fail("SMBus hosts are not modelled yet"); }

}  // namespace kelvora::sim
