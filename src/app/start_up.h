#pragma once

namespace kelvora {

struct System;

// The start-up sequence that brings the subsystems up, in its fixed order: each step
// relies on the ones before it. The commands stop at different points of it: --info
// after the add-on sensors, --once after the limits, the monitor after the logs.
enum class StartUpStep {
    BoardPreparation,  // "MotherboardType" read, and the board prepared for it
    Processor,         // the CPU identified
    SmbusHost,         // the SMBus host found, unless the command line said -nosmbus
    Chip,              // the monitor chip detected, its profile set, monitoring started
    AddOnSensors,      // the LM75-class, then the MAX1617-class sensors found
    Defaults,          // the defaults computed from the hardware and the language
    Settings,          // the registry's settings read over the defaults
    SettingsIntoChip,  // the fan divisors, then the sensor types written to the chip
    Limits,            // the alarm limits applied and the history log armed
    Logs,              // the event log, then the history log opened (never cleared)
};

// Runs the steps from `first` through `last`, in order.
void RunStartUpSteps(System& s, StartUpStep first, StartUpStep last);

// Runs the sequence from its first step through `last`.
inline void StartUpThrough(System& s, StartUpStep last) {
    RunStartUpSteps(s, StartUpStep::BoardPreparation, last);
}

}  // namespace kelvora
