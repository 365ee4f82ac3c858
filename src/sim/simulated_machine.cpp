/*
 * Ties a board to a virtual clock, a speaker and the platform interfaces the program runs on.
 */
#include "sim/simulated_machine.h"

namespace kelvora::sim {

SimulatedMachine::SimulatedMachine(std::unique_ptr<Machine> board, const LocalTime& start,
                                   bool printMessages)
    : machine(std::move(board)),
      clock(start),
      seams(*machine, printMessages),
      speaker(clock, nullptr) {
    // The board is already built here, so these claims replace whatever device it had on the
    // speaker's ports.
    machine->ports.Claim(0x42, 0x43, &speaker);
    machine->ports.Claim(0x61, 0x61, &speaker);
}

Platform SimulatedMachine::platform(EventTrace* trace) {
    speaker.SetTrace(trace);
    Platform p = seams.platform();
    p.clock = &clock;
    p.launcher = &launcher;
    p.power = &power;
    p.instance = &instance;
    p.trace = trace;
    return p;
}

}  // namespace kelvora::sim
