/*
 * Holds the text that MetricsText formats against the JSON report of the same System, and against
 * promtool. A test first calls OnceJson, which fills the System's readings, and then formats the
 * same System without another reading, so both describe one moment. The expected sample names are
 * built here by Key and Escaped, independently of the formatter, and looked up in what
 * test::Samples makes of the text. Further tests cover label encoding, the spelling of numbers, a
 * source that is no chip, and allocations.
 */
#include "app/metrics_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/once_command.h"
#include "support/allocation_counter.h"
#include "support/exposition.h"
#include "support/fake_channel_source.h"
#include "support/required_tool.h"
#include "support/sim_system.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using nlohmann::json;

// One reading of `s`, as --once --json reports it.
json OnceJson(System& s) {
    char* buf = nullptr;
    size_t len = 0;
    // open_memstream sets the buffer and its length reliably only on a flush or close, so the
    // stream is closed before they are read. The buffer then belongs to the caller, who frees it
    // once the text has been copied.
    std::FILE* f = open_memstream(&buf, &len);
    // EXPECT and not ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value.
    EXPECT_EQ(RunOnceCommand(s, true, f), 0);
    std::fclose(f);
    const json j = json::parse(std::string(buf, len));
    std::free(buf);
    return j;
}

// The label as the format writes it, spelled out independently of the formatter.
std::string Escaped(const std::string& utf8) {
    std::string out;
    for (const char c : utf8) {
        // The backslash goes in front and the character itself follows below; a newline instead
        // becomes two characters and skips that step. Other bytes, those of UTF-8 sequences
        // included, pass unchanged: C:\fan becomes C:\\fan.
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

std::string Key(const char* family, int channel, const std::string& label,
                const char* kind = nullptr) {
    // Keys are looked up as whole strings, so the label order has to be the text's own: channel,
    // label, then kind if given. Channel 5 with "+12V" and kind "voltage" gives
    // {channel="5",label="+12V",kind="voltage"} after the family name.
    std::string key = std::string(family) + "{channel=\"" + std::to_string(channel) +
                      "\",label=\"" + Escaped(label) + "\"";
    if (kind != nullptr)
        key += std::string(",kind=\"") + kind + "\"";
    return key + "}";
}

// Every exported value of the text is the report's for the same moment, to the bit;
// the channels the report gives as absent have no samples.
void ExpectTheReportsValues(const std::string& text, const json& j) {
    const auto samples = test::Samples(text);
    // The ASSERT inside leaves only this lambda, so a missing key is not dereferenced and the
    // remaining keys are still checked.
    const auto expect = [&](const std::string& key, double value) {
        const auto it = samples.find(key);
        ASSERT_NE(it, samples.end()) << key << "\n" << text;
        EXPECT_EQ(test::Number(it->second), value) << key;
    };
    const auto absent = [&](const std::string& key) {
        EXPECT_EQ(samples.count(key), 0u) << key << " is exported";
    };
    for (const json& v : j["voltages"]) {
        const int ch = v["channel"];
        const std::string label = v["label"];
        const std::string volts = Key("kelvora_voltage_volts", ch, label);
        // The rest of an absent channel's fields are not looked at.
        if (v["absent"].get<bool>()) {
            absent(volts);
            absent(Key("kelvora_channel_checked", ch, label, "voltage"));
            continue;
        }
        expect(volts, v["value"]);
        // A rail without a nominal value has null in the report, and no double can be taken from
        // that.
        if (!v["nominal"].is_null())
            expect(Key("kelvora_voltage_nominal_volts", ch, label), v["nominal"]);
        expect(Key("kelvora_voltage_warn_low_volts", ch, label), v["warn_low"]);
        expect(Key("kelvora_voltage_warn_high_volts", ch, label), v["warn_high"]);
        expect(Key("kelvora_voltage_crit_low_volts", ch, label), v["crit_low"]);
        expect(Key("kelvora_voltage_crit_high_volts", ch, label), v["crit_high"]);
        // The flag converts to 1.0 or 0.0, the form in which the text carries it.
        expect(Key("kelvora_channel_checked", ch, label, "voltage"), v["checked"].get<bool>());
        expect(Key("kelvora_channel_warning", ch, label, "voltage"), v["warning"].get<bool>());
    }
    for (const json& f : j["fans"]) {
        const int ch = f["channel"];
        const std::string label = f["label"];
        if (!f["present"].get<bool>()) {
            absent(Key("kelvora_fan_rpm", ch, label));
            continue;
        }
        expect(Key("kelvora_fan_rpm", ch, label), f["rpm"]);
        expect(Key("kelvora_fan_warn_below_rpm", ch, label), f["warn_below"]);
        expect(Key("kelvora_fan_crit_below_rpm", ch, label), f["crit_below"]);
        expect(Key("kelvora_channel_checked", ch, label, "fan"), f["checked"].get<bool>());
        expect(Key("kelvora_channel_warning", ch, label, "fan"), f["warning"].get<bool>());
    }
}

void ExpectTheTemperatures(const std::string& text, const json& j, const System& s) {
    const auto samples = test::Samples(text);
    for (const json& t : j["temperatures"]) {
        const int ch = t["channel"];
        const std::string key = Key("kelvora_temperature_celsius", ch, t["label"]);
        const bool exported = samples.count(key) == 1;
        // Whether a temperature should be exported is decided by the source, not by a field of the
        // report. A mismatch is recorded here, and the loop then moves on before at() could throw
        // on the missing key.
        EXPECT_EQ(exported, s.source->Has(ChannelKind::Temp, ch)) << key;
        if (!exported)
            continue;
        // Celsius whatever the display unit.
        EXPECT_EQ(test::Number(samples.at(key)), t["celsius"].get<double>()) << key;
        EXPECT_EQ(test::Number(samples.at(Key("kelvora_temperature_warn_celsius", ch, t["label"]))),
                  t["warn"].get<double>());
        EXPECT_EQ(test::Number(samples.at(Key("kelvora_temperature_crit_celsius", ch, t["label"]))),
                  t["crit"].get<double>());
    }
}

// The units are the display setting, 'C' or 'F'; the 'F' boards show that the exported values do
// not follow it.
struct BoardCase {
    const char* board;
    char units;
};

class MetricsOfABoard : public testing::TestWithParam<BoardCase> {};

TEST_P(MetricsOfABoard, AreTheOneShotReportsValues) {
    test::SimSystem s(GetParam().board);
    // Set before the report is taken, so report and text are made under the same setting.
    s->settings.TempUnits = GetParam().units;
    const json j = OnceJson(*s);
    MetricsText metrics;
    const std::string text(metrics.Format(*s, 4));
    ExpectTheReportsValues(text, j);
    ExpectTheTemperatures(text, j, *s);
    const auto samples = test::Samples(text);
    // The cycle number handed to Format comes back unchanged as the total.
    EXPECT_EQ(samples.at("kelvora_cycles_total"), "4");
    EXPECT_EQ(test::Number(samples.at("kelvora_warning_cycles")), s->alarm.warningCount);
    // The prefix stops at the opening quote of base, whose value is not compared. That is why it
    // is searched for in the text and not looked up as a key.
    const std::string chip = "kelvora_chip_info{name=\"" + j["chip"]["name"].get<std::string>() +
                             "\",access=\"" + j["chip"]["access"].get<std::string>() + "\",base=\"";
    EXPECT_NE(text.find(chip), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Boards, MetricsOfABoard,
                         testing::Values(BoardCase{"demo", 'C'}, BoardCase{"alarm-demo", 'F'},
                                         BoardCase{"ich2", 'C'}, BoardCase{"ali_m1543c", 'F'},
                                         BoardCase{"fan-stall", 'C'}),
                         [](const auto& c) {
                             // GoogleTest allows only letters, digits and underscores here, so the
                             // hyphen is replaced: "alarm-demo" with 'F' becomes alarm_demo_F.
                             std::string name = c.param.board;
                             for (char& ch : name) {
                                 if (ch == '-')
                                     ch = '_';
                             }
                             return name + "_" + c.param.units;
                         });

// Labels are the user's settings (a registry value such as FanLabel0): code page 1252
// in the settings, UTF-8 in the text, with the three characters the format escapes.
struct LabelCase {
    // Ends up in the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* cp1252;
    const char* written;  // as it stands between the quotes
};

class MetricsLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(MetricsLabel, IsUtf8WithQuoteBackslashAndNewlineEscaped) {
    test::SimSystem s("demo");
    (void)OnceJson(*s);
    // The label changes after the reading, so the text must take it from the settings as they are
    // when it is formatted. Passing it through "%s" keeps a percent sign from being read as a
    // conversion.
    std::snprintf(s->settings.FanLabelText[0], sizeof s->settings.FanLabelText[0], "%s",
                  GetParam().cp1252);
    MetricsText metrics;
    const std::string text(metrics.Format(*s, 1));
    // The expected piece runs to the line's end, so the value is checked together with the label.
    const std::string sample = std::string("kelvora_fan_rpm{channel=\"0\",label=\"") +
                               GetParam().written + "\"} " + std::to_string(s->readings.fan[0]) +
                               "\n";
    EXPECT_NE(text.find(sample), std::string::npos) << sample << text;
}

// The literals are split after \xFC and \xBC because a hex escape takes in every hex digit that
// follows, and the "f" of "fter" is one. "\x80uro" needs no split, as "u" is not. Byte FC becomes
// C3 BC and byte 80, the euro sign in code page 1252, becomes E2 82 AC. A tab is not escaped.
INSTANTIATE_TEST_SUITE_P(Labels, MetricsLabel,
                         testing::Values(LabelCase{"Plain", "CPU", "CPU"},
                                         LabelCase{"Umlaut",
                                                   "L\xFC"
                                                   "fter",
                                                   "L\xC3\xBC"
                                                   "fter"},
                                         LabelCase{"Euro", "\x80uro", "\xE2\x82\xACuro"},
                                         LabelCase{"Quote", "say \"hi\"", "say \\\"hi\\\""},
                                         LabelCase{"Backslash", "C:\\fan", "C:\\\\fan"},
                                         LabelCase{"Newline", "a\nb", "a\\nb"},
                                         LabelCase{"Tab", "a\tb", "a\tb"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(MetricsValue, IsTheShortestTextThatReadsBackAndNamesTheSpecialValues) {
    // 103 * 0.016 does not give the double nearest to 1.648 but a neighbour, so it takes all 17
    // digits to read back the same. Whole numbers carry no decimal point, and positive infinity
    // carries its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {{1.65, "1.65"},
                 {12.0, "12"},
                 {-12.034285714285716, "-12.034285714285716"},
                 {103 * 0.016, "1.6480000000000001"},
                 {0.0, "0"},
                 {std::nan(""), "NaN"},
                 {std::numeric_limits<double>::infinity(), "+Inf"},
                 {-std::numeric_limits<double>::infinity(), "-Inf"}};
    for (const auto& c : cases) {
        std::string out;
        AppendMetricValue(out, c.value);
        EXPECT_EQ(out, c.text);
    }
}

// A source that is no chip: its devices name the channels' origin, and only the
// channels it has are exported (two temperatures and one fan, no voltages).
TEST(MetricsText, ASourceThatIsNoChipExportsOnlyItsChannelsAndNamesItsDevices) {
    test::SimSystem s("demo");
    auto source = std::make_unique<test::FakeChannelSource>();
    // Filled in before the move, which leaves this pointer null.
    source->deviceNames = "nct6796-isa-0290, k10temp-pci-00c3";
    // Replaced before OnceJson runs, so the readings come from the new source.
    s->source = std::move(source);
    const json j = OnceJson(*s);
    s->settings.fanPresent[1] = false;
    s->settings.fanPresent[2] = false;
    MetricsText metrics;
    const std::string text(metrics.Format(*s, 2));
    // The brace matters: HELP and TYPE lines also contain the family name, but followed by a
    // space, and those must be there even without samples.
    EXPECT_EQ(text.find("kelvora_voltage_volts{"), std::string::npos) << text;
    // The source's two temperatures are channels 0 and 1, so 1 is the last to appear and 2 must be
    // missing.
    EXPECT_EQ(text.find("kelvora_temperature_celsius{channel=\"2\""), std::string::npos) << text;
    EXPECT_NE(text.find("kelvora_temperature_celsius{channel=\"1\""), std::string::npos) << text;
    EXPECT_EQ(text.find("kelvora_fan_rpm{channel=\"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("kelvora_chip_info{name=\"nct6796-isa-0290, k10temp-pci-00c3\","),
              std::string::npos)
        << text;
    // The families are there, with their HELP and TYPE, even when empty.
    EXPECT_NE(text.find("# TYPE kelvora_voltage_volts gauge\n"), std::string::npos);
}

// The text is formatted in the monitor cycle: once the first text has been formatted,
// formatting again allocates nothing.
TEST(MetricsText, FormattingAfterTheFirstCycleAllocatesNothing) {
    test::SimSystem s("alarm-demo");
    (void)OnceJson(*s);
    // The label holds an umlaut, a quote and a backslash followed by the letter t, so converting
    // and escaping are part of what is measured.
    std::snprintf(s->settings.FanLabelText[1], sizeof s->settings.FanLabelText[1], "%s",
                  "L\xFC\"f\\t");
    MetricsText metrics;
    // This first call may allocate and therefore stands outside the counter.
    const size_t first = metrics.Format(*s, 1).size();
    size_t length = 0;
    size_t allocations = 0;
    {
        test::AllocationCounter counter;
        // Only the size is kept: copying the text into a string could allocate and be counted. The
        // checks likewise wait until the counter is gone.
        length = metrics.Format(*s, 2).size();
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // Cycles 1 and 2 have the same number of digits, so the lengths agree; going from 9 to 10
    // would add a character.
    EXPECT_EQ(length, first);
}

// promtool, Prometheus's own checker, accepts the text of every board, a source that is no
// chip, and labels with non-ASCII, quote, backslash and newline characters.
TEST(MetricsText, PromtoolAcceptsTheTextOfSeveralBoards) {
    REQUIRE_TOOL("prometheus", "promtool");
    test::TempDir dir;
    std::vector<std::string> texts;
    for (const char* board : {"demo", "alarm-demo", "ich2", "amd756", "ali_m1543c", "fan-stall"}) {
        test::SimSystem s(board);
        (void)OnceJson(*s);
        MetricsText metrics;
        // Stored as a string of its own, because the System and the formatter both end with this
        // pass of the loop.
        texts.emplace_back(metrics.Format(*s, 3));
    }
    {
        test::SimSystem s("demo");
        (void)OnceJson(*s);
        // One label with everything at once: umlaut, quote, backslash, newline and euro sign.
        std::snprintf(s->settings.FanLabelText[0], sizeof s->settings.FanLabelText[0], "%s",
                      "L\xFC\"f\\\n\x80");
        MetricsText metrics;
        texts.emplace_back(metrics.Format(*s, 3));
        auto source = std::make_unique<test::FakeChannelSource>();
        source->deviceNames = "k10temp-pci-00c3";
        // Only the source changes; the odd label stays in the settings, so it appears in this text
        // as well.
        s->source = std::move(source);
        MetricsText other;
        texts.emplace_back(other.Format(*s, 3));
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string file = dir.path() + "/m" + std::to_string(i) + ".prom";
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fwrite(texts[i].data(), 1, texts[i].size(), f);
        std::fclose(f);
        // promtool takes the text on its standard input. Its error output is joined to the
        // standard output, since popen passes on only the latter.
        const std::string command = "promtool check metrics < '" + file + "' 2>&1";
        std::FILE* p = popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string said;
        char buf[512];
        // The output is read to its end before pclose, which waits for the command and returns its
        // status.
        while (std::fgets(buf, sizeof buf, p) != nullptr)
            said += buf;
        EXPECT_EQ(pclose(p), 0) << i << ": " << said << texts[i];
        // Stricter than the status alone: any remark from promtool fails the test.
        EXPECT_EQ(said, "") << i << ": " << texts[i];
    }
}

}  // namespace
}  // namespace kelvora
