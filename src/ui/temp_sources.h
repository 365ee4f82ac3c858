#pragma once
#include <vector>

#include "ui/dialog_model.h"

namespace kelvora {

struct System;

// The entries each source list of the Temperature page offers, in order, with their
// source codes: "None"; the monitor chip's temperatures; every LM75-class sensor
// found; every channel of every MAX1617-class sensor found; the two board formulas
// "Asus CUSL2" and "Tekram". The chip's entries and the formulas only with a chip.
// Texts are code page 1252.
std::vector<ListEntry> TemperatureSources(const System& s);

}  // namespace kelvora
