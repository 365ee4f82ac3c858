#include "app/once_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "app/start_up.h"
#include "hw/io_driver.h"
#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "settings/defaults.h"
#include "support/fake_chip_ports.h"
#include "support/monitor_rig.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

using test::ChipBench;

std::string Capture(void (*print)(const System&, std::FILE*), const System& s) {
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    print(s, f);
    std::fclose(f);
    std::string text(buf, len);
    std::free(buf);
    return text;
}

// A W83782D on the fake ISA port with one channel far out of its band.
struct Reading {
    Reading() : b(0x34) {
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
        b.ports.banked[1][0] = 47;
        b.ports.banked[1][1] = 0x80;
        ComputeDefaults(*b);
        b->settings.TempUnits = 'F';
        std::snprintf(b->settings.FanLabelText[2], 12,
                      "L\xFC"
                      "fter");  // cp1252 u-umlaut
        b->settings.TempUpper[1] = 45;
        b->settings.VoltNominal[0] = 1.65;
        ApplyLimits(*b);
        RefreshVoltsAndFans(*b);
        RefreshTemps(*b);
        EvaluateChannelTests(*b, false);
    }
    ChipBench b;
};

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
    EXPECT_EQ(text.rfind("W83782D at ISA port 0x290\n", 0), 0u) << text;
    EXPECT_NE(text.find(" 1.65  ok\n"), std::string::npos) << text;
    EXPECT_NE(text.find("-12V"), std::string::npos);
    EXPECT_NE(text.find("-0.00  critical\n"), std::string::npos) << text;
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
    EXPECT_LT(text.find("Aux2"), text.find("Chassis"));
}

// The JSON report byte for byte, on a board without a chip whose defaults the test
// then changes: the top object's members and each list entry on a line of its own,
// doubles with 17 significant digits (the exact value back), a nominal that is not a
// number as null, a label's quote and backslash escaped and its code page 1252 letter
// in UTF-8.
TEST(OnceReport, JsonLayoutIsPinned) {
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
    std::snprintf(st.FanLabelText[2], sizeof st.FanLabelText[2], "%s", "L\xFC\"ft\\er");
    const char* const expected =
        R"({"chip": {"id": 0, "name": "None", "access": "ISA port", "base": 656},
 "units": "F",
 "voltages": [
  {"channel": 0, "label": "Vccp1", "value": 0.001, "absent": true, "nominal": null, "warn_low": 0, "warn_high": 0, "crit_low": 0, "crit_high": 0, "checked": false, "warning": false, "critical": false},
  {"channel": 1, "label": "Vccp2", "value": 0.001, "absent": true, "nominal": 0, "warn_low": 0, "warn_high": 0, "crit_low": 0, "crit_high": 0, "checked": false, "warning": false, "critical": false},
  {"channel": 2, "label": "+2.5V", "value": 0.001, "absent": true, "nominal": 2.5, "warn_low": 2.25, "warn_high": 2.75, "crit_low": 2, "crit_high": 3, "checked": true, "warning": true, "critical": false},
  {"channel": 3, "label": "+3.3V", "value": 0, "absent": true, "nominal": 3.2999999999999998, "warn_low": 2.9699999999999998, "warn_high": 3.6299999999999999, "crit_low": 2.6400000000000001, "crit_high": 3.9599999999999995, "checked": false, "warning": false, "critical": false},
  {"channel": 4, "label": "+5V", "value": 5.0999999999999996, "absent": true, "nominal": 5, "warn_low": 4.5, "warn_high": 5.5, "crit_low": 4, "crit_high": 6, "checked": false, "warning": false, "critical": false},
  {"channel": 5, "label": "+12V", "value": 0, "absent": true, "nominal": 12, "warn_low": 10.800000000000001, "warn_high": 13.200000000000001, "crit_low": 9.6000000000000014, "crit_high": 14.399999999999999, "checked": false, "warning": false, "critical": false},
  {"channel": 6, "label": "-5V", "value": 0.001, "absent": true, "nominal": -5, "warn_low": -5.5, "warn_high": -4.5, "crit_low": -6, "crit_high": -4, "checked": false, "warning": false, "critical": false},
  {"channel": 7, "label": "-12V", "value": 0.001, "absent": true, "nominal": -12, "warn_low": -13.200000000000001, "warn_high": -10.800000000000001, "crit_low": -14.399999999999999, "crit_high": -9.6000000000000014, "checked": false, "warning": false, "critical": false},
  {"channel": 8, "label": "Vbat", "value": 0.001, "absent": true, "nominal": 3.2999999999999998, "warn_low": 2.9699999999999998, "warn_high": 3.6299999999999999, "crit_low": 2.6400000000000001, "crit_high": 3.9599999999999995, "checked": false, "warning": false, "critical": false}],
 "temperatures": [
  {"channel": 0, "label": "MB", "celsius": 0, "display": 32, "source": 0, "warn": 40, "crit": 45, "checked": false, "warning": false, "critical": false},
  {"channel": 1, "label": "CPU", "celsius": 47.5, "display": 117.5, "source": 0, "warn": 60, "crit": 65, "checked": false, "warning": false, "critical": false},
  {"channel": 2, "label": "Aux1", "celsius": 0, "display": 32, "source": 0, "warn": 60, "crit": 65, "checked": false, "warning": false, "critical": false},
  {"channel": 3, "label": "Aux2", "celsius": 0, "display": 32, "source": 0, "warn": 40, "crit": 45, "checked": false, "warning": false, "critical": false}],
 "fans": [
  {"channel": 0, "label": "CPU", "rpm": 4411, "present": true, "divisor": 4, "warn_below": 3080, "crit_below": 2640, "checked": true, "warning": false, "critical": true},
  {"channel": 1, "label": "Chassis", "rpm": 0, "present": false, "divisor": 0, "warn_below": 3080, "crit_below": 2640, "checked": false, "warning": false, "critical": false},
  {"channel": 2, "label": "L)"
        "\xC3\xBC"
        R"(\"ft\\er", "rpm": 0, "present": false, "divisor": 0, "warn_below": 3080, "crit_below": 2640, "checked": false, "warning": false, "critical": false}]}
)";
    EXPECT_EQ(Capture(PrintOnceJson, *s), expected);
}

// Control characters in a label (a hand-edited registry value) are escaped: the report
// still parses, and gives the label back as it was.
TEST(OnceReport, ControlCharactersInALabelReadBack) {
    Reading rd;
    std::snprintf(rd.b->settings.FanLabelText[1], sizeof rd.b->settings.FanLabelText[1], "%s",
                  "a\tb\x01\n");
    const auto j = nlohmann::json::parse(Capture(PrintOnceJson, *rd.b));
    EXPECT_EQ(j["fans"][1]["label"], "a\tb\x01\n");
}

}  // namespace
}  // namespace kelvora
