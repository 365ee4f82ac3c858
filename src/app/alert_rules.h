#pragma once
#include <cstdint>
#include <string>

namespace kelvora {

// Prometheus alerting rules that evaluate the exported metrics as the program evaluates
// its channels: a warning when a checked channel has been past its warning limit for
// two consecutive cycles, a critical alert when it has been past its critical limit for
// seven, the cycles `periodMs` apart; each alert names the channel by its label.
std::string AlertRulesText(int64_t periodMs);

}  // namespace kelvora
