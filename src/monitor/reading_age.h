#pragma once

namespace kelvora {

// How old the channels' readings are. A cycle the source does not keep (a bus lock
// another program holds past its wait) reads nothing of its own: for two such cycles
// the readings of before still stand, after that, and before the first reading of the
// run, the channels read, show and test as not read. A long run of such cycles is
// said once, on its own.
struct ReadingAge {
    bool taken = false;  // a cycle of this run has read the channels
    int missed = 0;      // cycles in a row that read nothing
    bool told = false;   // this run of missed cycles has been said
};

// The cycles a reading stands for when the next ones cannot read: older, it is no
// reading of the board as it is now.
inline constexpr int kReadingLifeCycles = 2;
// The cycles in a row without a reading after which the program says so.
inline constexpr int kMissedCyclesTold = 6;
// The first cycle tries this often for a first reading (each try waits as long as
// the bus locks wait) before it gives up to the next cycle.
inline constexpr int kFirstReadingTries = 3;

}  // namespace kelvora
