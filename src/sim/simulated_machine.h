#pragma once
#include <memory>

#include "platform/clock.h"
#include "platform/event_trace.h"
#include "platform/platform.h"
#include "sim/machine.h"
#include "sim/pc_speaker.h"
#include "sim/sim_platform.h"
#include "sim/sim_runtime.h"
#include "sim/virtual_clock.h"

namespace kelvora::sim {

// Everything a simulated board needs to run the whole program on the virtual clock:
// the board's seams plus clock, speaker, power and program start.
struct SimulatedMachine {
    SimulatedMachine(std::unique_ptr<Machine> board, const LocalTime& start, bool printMessages);
    // The seams, with `trace` (may be null) for the events.
    Platform platform(EventTrace* trace);

    std::unique_ptr<Machine> machine;
    VirtualClock clock;
    SimPlatform seams;
    PcSpeaker speaker;
    SimPower power;
    SimLauncher launcher;
    SimInstance instance;
};

}  // namespace kelvora::sim
