#pragma once
#include <cstdint>
#include <string>

namespace kelvora::sim {

class ChipModel;

// One change a board's timeline makes at a moment of the run (time since the start,
// sleep included): a chip input or register, or a power notification.
struct TimelineEntry {
    enum class Kind { Input, Register, Suspend, Resume };
    int64_t atMs = 0;
    Kind kind = Kind::Input;
    std::string deviceId;
    ChipModel* device = nullptr;
    std::string input;
    uint16_t reg = 0;
    double value = 0.0;
};

}  // namespace kelvora::sim
