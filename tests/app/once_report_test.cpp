#include "app/once_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/start_up.h"
#include "hw/io_driver.h"
#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "settings/defaults.h"
#include "support/fake_channel_source.h"
#include "support/fake_chip_ports.h"
#include "support/monitor_rig.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

using test::ChipBench;

// Takes either printer, since both have the same signature, and hands back all it wrote as one
// string.
std::string Capture(void (*print)(const System&, std::FILE*), const System& s) {
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    print(s, f);
    // Closing comes before the string is built: only a flush or close makes buf and len valid. The
    // buffer is the caller's to free.
    std::fclose(f);
    std::string text(buf, len);
    std::free(buf);
    return text;
}

// A W83782D on the fake ISA port with one channel far out of its band.
struct Reading {
    // The order of the calls matters. ComputeDefaults fills the settings, so the test's own
    // settings come after it; ApplyLimits turns those into limits; the refresh calls read the
    // registers set at the top; and EvaluateChannelTests compares the readings with the limits, so
    // it has to be last.
    Reading() : b(0x34) {
        // No chip detection runs on this bench, so the profile entries the readings depend on are
        // set by hand.
        b->profile.tempCount = 3;
        b->profile.scale[4] = 0.0608;
        b->profile.slotAlt = 7;
        b->profile.slotVbat = 8;
        auto& r = b.ports.regs;
        r[0x20] = 103;  // 1.648 V
        r[0x22] = 206;  // 3.296 V
        r[0x23] = 186;
        r[0x24] = 197;  // 11.9776 V
        r[0x27] = 38;
        r[0x28] = 153;
        r[0x47] = 0x50;
        b.ports.banked[5][0] = 187;
        b.ports.banked[5][1] = 200;
        // The second sensor sits in a register bank of its own: 47 whole degrees, and the 0x80 in
        // the next register adds a half, giving 47.5.
        b.ports.banked[1][0] = 47;
        b.ports.banked[1][1] = 0x80;
        ComputeDefaults(*b);
        b->settings.TempUnits = 'F';
        // The 12 is the limit for the label with its terminating zero; the text needs 7 bytes. The
        // literal is split so that the f is not taken as part of the hex escape.
        std::snprintf(b->settings.FanLabelText[2], 12,
                      "L\xFC"
                      "fter");  // cp1252 u-umlaut
        // Set just below the 47.5 degrees of this sensor, so that the report has one temperature
        // in warning that is not critical.
        b->settings.TempUpper[1] = 45;
        b->settings.VoltNominal[0] = 1.65;
        ApplyLimits(*b);
        RefreshVoltsAndFans(*b);
        RefreshTemps(*b);
        EvaluateChannelTests(*b, false);
    }
    ChipBench b;
};

// Compares the parsed report with the System's own fields first, then with numbers worked out from
// the raw registers, so an error in either the printing or the reading shows.
TEST(OnceReport, JsonCarriesExactValuesLimitsAndTests) {
    Reading rd;
    const System& s = *rd.b;
    const auto j = nlohmann::json::parse(Capture(PrintOnceJson, s));
    EXPECT_EQ(j["chip"]["id"], 0x34);
    EXPECT_EQ(j["chip"]["access"], "ISA port");
    EXPECT_EQ(j["chip"]["base"], 0x290);
    EXPECT_EQ(j["units"], "F");
    ASSERT_EQ(j["voltages"].size(), 9u);
    ASSERT_EQ(j["temperatures"].size(), 4u);
    ASSERT_EQ(j["fans"].size(), 3u);
    for (int i = 0; i < 9; ++i) {
        const auto& v = j["voltages"][i];
        EXPECT_EQ(v["channel"], i);
        // Exact equality on purpose: a value printed with too few digits would parse back as a
        // neighbouring double and fail here.
        EXPECT_EQ(v["value"].get<double>(), s.readings.volt[i]) << i;
        EXPECT_EQ(v["warn_low"].get<double>(), s.readings.warnLow[i]) << i;
        EXPECT_EQ(v["crit_high"].get<double>(), s.readings.critHigh[i]) << i;
        EXPECT_EQ(v["checked"], s.settings.CheckVolt[i] != 0) << i;
    }
    EXPECT_EQ(j["voltages"][0]["value"].get<double>(), 103 * 0.016);
    EXPECT_EQ(j["voltages"][2]["label"], "+5Vsb");
    EXPECT_EQ(j["voltages"][2]["absent"], false);
    EXPECT_EQ(j["voltages"][4]["nominal"], 5.0);
    EXPECT_EQ(j["voltages"][7]["nominal"], -12.0);
    // -12V reads 0 V here: far outside both bands.
    EXPECT_EQ(j["voltages"][7]["warning"], true);
    EXPECT_EQ(j["voltages"][7]["critical"], true);
    const auto& t1 = j["temperatures"][1];
    EXPECT_EQ(t1["label"], "CPU");
    EXPECT_EQ(t1["celsius"].get<double>(), 47.5);
    EXPECT_EQ(t1["display"].get<double>(), 32 - 47.5 * (-1.8));
    EXPECT_EQ(t1["source"], 0x11);
    EXPECT_EQ(t1["warn"], 45);
    EXPECT_EQ(t1["warning"], true);
    EXPECT_EQ(t1["critical"], false);
    EXPECT_EQ(j["temperatures"][0]["label"], "MB");
    const auto& f0 = j["fans"][0];
    // Whole-number division: 1350000 / 306 is 4411.76, and the report gives 4411.
    EXPECT_EQ(f0["rpm"], 1350000 / (153 * 2));
    EXPECT_EQ(f0["divisor"], 2);
    EXPECT_EQ(f0["warn_below"], 3080);
    EXPECT_EQ(f0["present"], true);
    EXPECT_EQ(j["fans"][2]["label"],
              "L\xC3\xBC"
              "fter");
    EXPECT_EQ(j["fans"][2]["checked"], false);
}

TEST(OnceReport, TableShowsMainWindowFormatsAndStates) {
    Reading rd;
    const std::string text = Capture(PrintOnceTable, *rd.b);
    // rfind with position 0 can only match at the very start, so this checks that the heading is
    // the first line.
    EXPECT_EQ(text.rfind("W83782D at ISA port 0x290\n", 0), 0u) << text;
    // The table rounds to two decimals: 1.648 V is shown as 1.65, while the JSON keeps the exact
    // value.
    EXPECT_NE(text.find(" 1.65  ok\n"), std::string::npos) << text;
    EXPECT_NE(text.find("-12V"), std::string::npos);
    // printf keeps the minus sign of a negative zero or of a negative value that rounds to zero,
    // so the dead -12V rail is shown as -0.00.
    EXPECT_NE(text.find("-0.00  critical\n"), std::string::npos) << text;
    // The degree sign is two bytes in UTF-8. The F stands in a literal of its own because it is a
    // hex digit and would extend the escape.
    EXPECT_NE(text.find("Temperature/\xC2\xB0"
                        "F\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("117.5  warning\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Motherboard"), std::string::npos);
    EXPECT_NE(text.find("4411  ok\n"), std::string::npos) << text;
    // Columns line up by characters: the two-byte u-umlaut counts once.
    EXPECT_NE(text.find("  L\xC3\xBC"
                        "fter              0  unchecked\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  Chassis             0  unchecked\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0  unchecked\n"), std::string::npos) << text;
    // Main window order: voltages, then temperatures, then fans.
    EXPECT_LT(text.find("Vbat"), text.find("Motherboard"));
    // Both labels are unique to their group, so finding Aux2 before Chassis puts the temperatures
    // ahead of the fans.
    EXPECT_LT(text.find("Aux2"), text.find("Chassis"));
}

// The JSON report as the library's writer lays it out at an indent of two, as
// `--info --json` is: one member per line. Doubles are written in their shortest form
// that reads back exactly (1.65 and 3.3, not 1.6499999999999999 and
// 3.2999999999999998), a nominal that is not a number as null, a label's quote and
// backslash escaped and its code page 1252 letter in UTF-8.
TEST(OnceReport, JsonLayoutIsTheLibrarysAndDoublesAreShortest) {
    Reading rd;
    System& s = *rd.b;
    s.settings.VoltNominal[1] = std::nan("");
    s.readings.volt[4] = 5.1;
    std::snprintf(s.settings.FanLabelText[1], sizeof s.settings.FanLabelText[1], "%s",
                  "L\xFC\"ft\\er");
    const std::string text = Capture(PrintOnceJson, s);
    const auto parsed = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(text, parsed.dump(2) + "\n");
    EXPECT_EQ(text.rfind("{\n  \"chip\": {\n    \"id\": 52,\n", 0), 0u) << text;
    const char* const lines[] = {
        "\n      \"nominal\": 1.65,\n", "\n      \"nominal\": null,\n",
        "\n      \"value\": 5.1,\n",    "\n      \"nominal\": 3.3,\n",
        "\n      \"celsius\": 47.5,\n", "\n      \"label\": \"L\xC3\xBC\\\"ft\\\\er\",\n",
    };
    for (const char* line : lines)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    EXPECT_EQ(parsed["voltages"][0]["nominal"].get<double>(), 1.65);
    EXPECT_EQ(text.back(), '\n');
}

// The report of a board without a chip whose defaults the test then changes, read
// back: what the text says is what the system holds.
TEST(OnceReport, ABareBoardsReportReadsBack) {
    test::SimSystem s(test::kBareBoard);
    ASSERT_EQ(OpenIoDriver(*s), 1);
    StartUpThrough(*s, StartUpStep::Limits);
    RefreshVoltsAndFans(*s);
    RefreshTemps(*s);
    Settings& st = s->settings;
    Readings& r = s->readings;
    st.TempUnits = 'F';
    st.VoltNominal[0] = std::nan("");
    r.volt[4] = 5.1;
    st.CheckVolt[2] = 1;
    s->alarm.voltInWarning[2] = true;
    r.temp[1] = 47.5;
    r.fan[0] = 4411;
    st.fanPresent[0] = true;
    s->selections.fanDiv[0] = 4;
    st.CheckFan[0] = 1;
    s->alarm.fanInCritical[0] = true;
    const auto j = nlohmann::ordered_json::parse(Capture(PrintOnceJson, *s));
    EXPECT_EQ(j["chip"], nlohmann::ordered_json::parse(
                             R"({"id": 0, "name": "None", "access": "ISA port", "base": 656})"));
    EXPECT_EQ(j["units"], "F");
    EXPECT_TRUE(j["voltages"][0]["nominal"].is_null());
    EXPECT_EQ(j["voltages"][3]["nominal"].get<double>(), 3.3);
    EXPECT_EQ(j["voltages"][4]["value"].get<double>(), 5.1);
    EXPECT_EQ(j["voltages"][2]["checked"], true);
    EXPECT_EQ(j["voltages"][2]["warning"], true);
    EXPECT_EQ(j["voltages"][5]["crit_high"].get<double>(), r.critHigh[5]);
    EXPECT_EQ(j["temperatures"][0]["source"], 0) << "no chip source without a chip";
    EXPECT_EQ(j["temperatures"][1]["display"].get<double>(), 117.5);
    EXPECT_EQ(j["fans"][0]["rpm"], 4411);
    EXPECT_EQ(j["fans"][0]["divisor"], 4);
    EXPECT_EQ(j["fans"][0]["critical"], true);
    EXPECT_EQ(j["fans"][1]["present"], false);
}

// Control characters in a label (a hand-edited registry value) are escaped: the report
// still parses, and gives the label back as it was.
TEST(OnceReport, ControlCharactersInALabelReadBack) {
    Reading rd;
    std::snprintf(rd.b->settings.FanLabelText[1], sizeof rd.b->settings.FanLabelText[1], "%s",
                  "a\tb\x01\n");
    // A JSON parser rejects bare control characters inside a string, so parsing already proves
    // that the tab, the 0x01 and the line feed were escaped; the comparison then proves none was
    // dropped.
    const auto j = nlohmann::json::parse(Capture(PrintOnceJson, *rd.b));
    EXPECT_EQ(j["fans"][1]["label"], "a\tb\x01\n");
}

// A source that is no chip has no chip record, source codes or divisors to report:
// they are null, and the report names the source's devices and each channel's input.
TEST(OnceReport, ASourceThatIsNoChipNamesItsDevicesAndInputs) {
    test::SimSystem s(test::kBareBoard);
    auto source = std::make_unique<test::FakeChannelSource>();
    source->deviceNames = "nct6796-isa-0290, k10temp-pci-00c3";
    s->source = std::move(source);
    s->chip.ChipId = 0x34;  // chip records the chip's source would report
    s->selections.fanDiv[0] = 2;
    s->settings.TempSensor[0] = 0x10;
    s->readings.temp[1] = 45.0;
    s->readings.fan[0] = 2400;
    const auto j = nlohmann::ordered_json::parse(Capture(PrintOnceJson, *s));
    EXPECT_TRUE(j["chip"].is_null());
    EXPECT_EQ(j["devices"],
              nlohmann::ordered_json::parse(R"(["nct6796-isa-0290", "k10temp-pci-00c3"])"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"chip", "devices", "units", "voltages",
                                              "temperatures", "fans"}));
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(j["voltages"][i]["input"].is_null()) << i;
    EXPECT_EQ(j["temperatures"][0]["input"], "fake-virtual-0/temp1");
    EXPECT_EQ(j["temperatures"][1]["input"], "fake-virtual-0/temp2");
    EXPECT_EQ(j["temperatures"][1]["celsius"].get<double>(), 45.0);
    EXPECT_TRUE(j["temperatures"][2]["input"].is_null());
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(j["temperatures"][k]["source"].is_null()) << k;
    EXPECT_EQ(j["fans"][0]["input"], "fake-virtual-0/fan1");
    EXPECT_EQ(j["fans"][0]["rpm"], 2400);
    EXPECT_TRUE(j["fans"][0]["divisor"].is_null());
    EXPECT_TRUE(j["fans"][1]["input"].is_null());
    const std::string table = Capture(PrintOnceTable, *s);
    EXPECT_EQ(table.rfind("nct6796-isa-0290, k10temp-pci-00c3\nVoltage/V\n", 0), 0u) << table;
}

// The table's first line for a source that names no device.
TEST(OnceReport, ASourceThatNamesNoDeviceSaysNone) {
    test::SimSystem s(test::kBareBoard);
    s->source = std::make_unique<test::FakeChannelSource>();
    const std::string table = Capture(PrintOnceTable, *s);
    EXPECT_EQ(table.rfind("None\nVoltage/V\n", 0), 0u) << table;
    const auto j = nlohmann::ordered_json::parse(Capture(PrintOnceJson, *s));
    EXPECT_EQ(j["devices"], nlohmann::ordered_json::array());
}

}  // namespace
}  // namespace kelvora
