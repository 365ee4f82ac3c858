#pragma once

#include "sim/board_reader.h"
#include "sim/machine.h"

namespace kelvora::sim {

// Reads "suspend_seconds" and "timeline" of a board file, after its devices are
// built: every entry must name a device that exists and can be changed.
void ReadTimeline(Machine& m, const BoardNode& top);

}  // namespace kelvora::sim
