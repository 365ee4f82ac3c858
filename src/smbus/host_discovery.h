#pragma once
#include <cstdint>

namespace kelvora {

struct System;

// Finds the SMBus host controller among the known south bridges; fills s.smbusHost.
void DiscoverSmbusHost(System& s);
// The controller's name for its code, "None" for 0 or an unknown code.
[[nodiscard]] const char* SmbusHostName(int32_t code);

}  // namespace kelvora
