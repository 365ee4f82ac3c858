#pragma once

namespace kelvora {

struct System;

double MappedVolt(const System& s, int channel);
void RefreshVoltsAndFans(System& s);
void RefreshTemps(System& s);
void ApplyLimits(System& s);

}  // namespace kelvora
