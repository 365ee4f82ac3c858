/*
 * Runs chip detection on faked ports and checks the JSON made from its result, first value by
 * value, then for the exact set and order of its keys.
 */
#include "app/detected_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sensors/fake_ports.h"
#include "sensors/profile.h"
#include "support/fake_chip_ports.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

TEST(DetectedJson, ReportsWhatDetectionAndTheProfileDecided) {
    test::SimSystem s(R"({"name": "bare"})");
    test::FakeChipPorts chip(s.machine->ports, 0x290);
    chip.winbond = 0x5CA3;
    chip.Set({{0x58, 0x30}, {0x4A, 0x21}});
    // The fake chip has to be in place before this call, which fills in what DetectedJson reports.
    SetUpChip(*s);
    const auto j = DetectedJson(*s);
    EXPECT_EQ(j["chip_id"], 0x34);
    EXPECT_EQ(j["chip_name"], "W83782D");
    EXPECT_EQ(j["chip_revision"], -1);
    EXPECT_EQ(j["method"], 1);
    EXPECT_EQ(j["base"], 0x290);
    EXPECT_EQ(j["sub_addr1"], 0x49);
    EXPECT_EQ(j["sub_addr2"], 0x4A);
    EXPECT_EQ(j["isa_mutex"], true);
    EXPECT_EQ(j["super_io_name"], "");
    EXPECT_EQ(j["profile"]["maxDivisorIndex"], 7);
    EXPECT_EQ(j["profile"]["slotVbat"], 8);
    EXPECT_EQ(j["profile"]["scale"].size(), 7u);
    // Compared as doubles without a tolerance, so a rounded scale would fail.
    EXPECT_EQ(j["profile"]["scale"][5], 0.0822857142857143);
    EXPECT_EQ(j["profile"]["negRef2"], 2.142857142857143);
    EXPECT_EQ(j["max1617_name"], "None");
    EXPECT_EQ(j["max1617_channels"], 2);
    EXPECT_TRUE(j["kernel_held"].is_array());
    EXPECT_TRUE(j["kernel_held"].empty());
    const char* keys[] = {
        "chip_id",      "chip_name",     "chip_revision", "company_id",       "method",
        "base",         "super_io_port", "super_io_code", "super_io_name",    "sio_runtime_base",
        "sub_addr1",    "sub_addr2",     "isa_mutex",     "profile",          "lm75_mask",
        "max1617_mask", "max1617_type",  "max1617_name",  "max1617_channels", "kernel_held"};
    // Must stop the test on a mismatch: the loop below takes one entry of `keys` per item and
    // would run past the array's end if the JSON had more. The listed order is not alphabetical,
    // so a JSON type that sorts its keys would fail as well.
    ASSERT_EQ(j.size(), std::size(keys));
    size_t i = 0;
    for (const auto& [key, value] : j.items())
        EXPECT_EQ(key, keys[i++]);
}

}  // namespace
}  // namespace kelvora
