#pragma once

namespace kelvora {

struct System;

void RefreshVoltsAndFans(System& s);
void RefreshTemps(System& s);
void ApplyLimits(System& s);

}  // namespace kelvora
