/*
 * Records power requests in counters and flags; Suspend only marks a sleep as pending, and
 * TakeSleepRequest reports it and clears the mark.
 */
#include "sim/sim_runtime.h"

namespace kelvora::sim {

bool SimPower::Suspend() {
    ++suspendRequests;
    sleepPending_ = true;
    return true;
}

bool SimPower::ForcedPowerOff() {
    ++powerOffRequests;
    if (refusePowerOff)
        return false;
    poweredOff = true;
    return true;
}

bool SimPower::TakeSleepRequest() {
    const bool pending = sleepPending_;
    sleepPending_ = false;
    return pending;
}

}  // namespace kelvora::sim
