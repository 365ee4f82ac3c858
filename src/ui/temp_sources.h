#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog_model.h"

namespace kelvora {

struct System;

// The entries each source list of the Temperature page offers, in order, with their
// source codes: "None"; the monitor chip's temperatures; every LM75-class sensor
// found; every channel of every MAX1617-class sensor found; the two board formulas
// "Asus CUSL2" and "Tekram". The chip's entries and the formulas only with a chip, and
// only when the channel source is the chip's. Texts are code page 1252.
std::vector<ListEntry> TemperatureSources(const System& s);

// What the source list of temperature `channel` holds for a source that is no chip,
// whose inputs the settings' source codes do not choose: one entry naming the input
// that feeds the channel, or "None" where no input feeds it; with the stored source
// code, which the page keeps.
ListEntry MappedTemperatureInput(const System& s, int channel);

// The entry's text for an input named "DEVICE/INPUT" with the source's label for it:
// the label, as `sensors` shows it ("Tdie", "SYSTIN", "Composite"); an unlabelled input
// as a chip's inputs are listed, its device's driver and its number ("it8728:2" for
// "it8728-isa-0290/temp2").
std::string MappedInputText(std::string_view input, std::string_view label);

}  // namespace kelvora
