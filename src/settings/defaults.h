#pragma once

namespace kelvora {

struct System;

void ComputeDefaults(System& s);

}  // namespace kelvora
