#pragma once
#include <nlohmann/json_fwd.hpp>

namespace kelvora {

struct System;

// What detection, the profile set-up and the add-on sensor scans decided, for
// `--info --json` under the key "detected"; for the kernel's sensors, the devices
// libsensors found and the channels their inputs feed.
nlohmann::ordered_json DetectedJson(const System& s);

}  // namespace kelvora
