#pragma once
#include <string>

namespace kelvora {

struct System;

// The Info page's "Sensors" field (1053): the monitor chip, the Super-I/O chip and the
// add-on temperature sensors found at start-up, one line each ending in a line feed,
// or "None". A channel source that is no chip shows, instead of the chip's lines, the
// devices it reads ("nct6796-isa-0290, k10temp-pci-00c3") in one line. Code page 1252
// text, held whole however long.
std::string SensorInfoText(const System& s);

}  // namespace kelvora
