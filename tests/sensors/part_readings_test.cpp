// `--once --json` on boards where what a part shows depends on reading it by its own
// register map: a second input mode, a map of its own on the SMBus, fans counted by a
// Super-I/O beside it, a temperature-only part, a sensor with only a remote channel.
// Each board gives physical inputs; the channel the part's map feeds must show them,
// and no checked channel may be in a critical state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/once_command.h"
#include "sim/registry_presets.h"
#include "support/sim_system.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using nlohmann::json;

json OnceJson(const std::string& board) {
    test::SimSystem s(std::string(KELVORA_TEST_DIR) + "/boards/readings/" + board + ".json");
    sim::PresetRegistry presets(s.registry, s.machine->registry);
    s->platform.registry = &presets;
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    EXPECT_EQ(RunOnceCommand(*s, true, f), 0);
    std::fclose(f);
    json out = json::parse(std::string(buf, len));
    std::free(buf);
    return out;
}

enum class Kind { Volt, Temp, Fan };

// A channel and the input the board gives it; `tolerance` covers the count's rounding.
struct Shown {
    Kind kind;
    int channel;
    double input;
    double tolerance;
};

struct PartCase {
    const char* board;
    int chipId;
    std::vector<Shown> shown;
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const PartCase& c, std::ostream* os) {
    *os << c.board;
}

const char* Group(Kind k) {
    return k == Kind::Volt ? "voltages" : k == Kind::Temp ? "temperatures" : "fans";
}

// The key of the channel's reading in its group.
const char* ValueKey(Kind k) {
    return k == Kind::Volt ? "value" : k == Kind::Temp ? "celsius" : "rpm";
}

class PartReadings : public testing::TestWithParam<PartCase> {};

TEST_P(PartReadings, ShowTheInputsAndRaiseNoCriticalState) {
    const PartCase& c = GetParam();
    const json out = OnceJson(c.board);
    EXPECT_EQ(out["chip"]["id"], c.chipId);
    for (const Shown& e : c.shown) {
        SCOPED_TRACE(std::string(Group(e.kind)) + " " + std::to_string(e.channel));
        const json& ch = out[Group(e.kind)][e.channel];
        EXPECT_NEAR(ch.at(ValueKey(e.kind)).get<double>(), e.input, e.tolerance);
    }
    for (const Kind k : {Kind::Volt, Kind::Temp, Kind::Fan}) {
        for (const json& ch : out.at(Group(k))) {
            EXPECT_FALSE(ch.at("checked").get<bool>() && ch.at("critical").get<bool>())
                << Group(k) << " " << ch.at("channel") << " reads " << ch.at(ValueKey(k));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PartReadings,
    testing::Values(
        // 0x0E is VIN4, shown as -12V (channel 7); the start of monitoring keeps the mode.
        PartCase{"gl520sm_vin4", 0x88, {{Kind::Volt, 7, -12.0, 0.1}, {Kind::Temp, 0, 35, 0}}},
        // Over the SMBus too: volts at 0x20-0x28, degrees at 0x29-0x2B, fans at 0x0D-0x0F.
        PartCase{"sis950_smbus",
                 0xA0,
                 {{Kind::Temp, 0, 35, 0},
                  {Kind::Temp, 1, 38, 0},
                  {Kind::Temp, 2, 33, 0},
                  {Kind::Fan, 0, 4500, 50},
                  {Kind::Fan, 1, 4600, 50},
                  {Kind::Fan, 2, 4700, 50},
                  {Kind::Volt, 8, 3.0, 0.02}}},
        PartCase{"it8712f_smbus",
                 0xA1,
                 {{Kind::Temp, 0, 35, 0},
                  {Kind::Temp, 2, 33, 0},
                  {Kind::Fan, 0, 4500, 50},
                  {Kind::Volt, 7, -12.0, 0.05}}},
        // A 0xD0-family part has no fans: the Super-I/O's runtime block counts them.
        PartCase{"thmc50_lpc47m10x",
                 0xD0,
                 {{Kind::Temp, 0, 35, 0}, {Kind::Fan, 0, 4500, 50}, {Kind::Fan, 1, 4600, 50}}},
        // The ADM1028 reads its temperatures as the 0xD0 family does: 0x27, 0x26, 0x20.
        PartCase{"adm1028_three_temps",
                 0xD8,
                 {{Kind::Temp, 0, 35, 0}, {Kind::Temp, 1, 38, 0}, {Kind::Temp, 2, 33, 0}}},
        // The MAX1618's one channel (source 0x37: channel 0 at 0x4D) is its remote diode.
        PartCase{"max1618_channel0", 0, {{Kind::Temp, 1, 55, 0}}}),
    test::NameFrom<&PartCase::board>());

}  // namespace
}  // namespace kelvora
