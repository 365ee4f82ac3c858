#pragma once
#include <cstdint>

namespace kelvora {

struct System;

// Reads the hand-made registry value "MotherboardType" (absent: 0) and prepares the
// board for detection: 2 switches the VT82C686A monitor on, 3 and 4 name the Super-I/O
// configuration port 0x2E or 0x4E. Returns the board type read.
int32_t PrepareBoard(System& s);

}  // namespace kelvora
