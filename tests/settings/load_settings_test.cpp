/*
 * Checks how LoadSettings merges the registry with the defaults already in the settings record. A
 * stored value that fits replaces the default, a missing or unfit one is written from the default,
 * and "Version" is written on every start. The record in memory is then fitted to the chip's
 * profile, while the registry keeps what was stored. Start builds a system whose chip triggers no
 * fitting rule, so a test changes the profile after building it and before calling LoadSettings.
 * Stores in memory show write order and counts; a real file shows replacement and the handling of
 * hand-edited text.
 */
#include "settings/load_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/linux/regedit_document.h"
#include "platform/linux/registry_file.h"
#include "settings/settings_fixture.h"
#include "support/memory_registry.h"
#include "support/temp_dir.h"
#include "system.h"

namespace kelvora {
namespace {

using namespace linux_platform;

using Bytes = std::vector<uint8_t>;

// The values LoadSettings reads, in its order, after "Version".
const std::vector<std::string> kLoadOrder = {
    "VoltNominal0",
    "VoltNominal1",
    "VoltNominal2",
    "VoltNominal3",
    "VoltNominal4",
    "CheckFan0",
    "FanNominal0",
    "FanDivisor0",
    "FanLabelText0",
    "FanToolTip0",
    "TempDiode0",
    "CheckFan1",
    "FanNominal1",
    "FanDivisor1",
    "FanLabelText1",
    "FanToolTip1",
    "TempDiode1",
    "CheckFan2",
    "FanNominal2",
    "FanDivisor2",
    "FanLabelText2",
    "FanToolTip2",
    "TempDiode2",
    "CheckTemp0",
    "TempUpper0",
    "TempCritical0",
    "TempOffset0",
    "TempSensor0",
    "TempStatusIcon0",
    "TempToolTip0",
    "CheckTemp1",
    "TempUpper1",
    "TempCritical1",
    "TempOffset1",
    "TempSensor1",
    "TempStatusIcon1",
    "TempToolTip1",
    "CheckTemp2",
    "TempUpper2",
    "TempCritical2",
    "TempOffset2",
    "TempSensor2",
    "TempStatusIcon2",
    "TempToolTip2",
    "CheckTemp3",
    "TempUpper3",
    "TempCritical3",
    "TempOffset3",
    "TempSensor3",
    "TempStatusIcon3",
    "TempToolTip3",
    "CheckVolt0",
    "CheckVolt1",
    "CheckVolt2",
    "CheckVolt3",
    "CheckVolt4",
    "CheckVolt5",
    "CheckVolt6",
    "CheckVolt7",
    "CheckVolt8",
    "VoltWarnThreshold",
    "VoltCriticalThreshold",
    "VoltLabel1",
    "VoltLabel2",
    "FanWarnBelow",
    "FanCriticalBelow",
    "TempUnits",
    "TempLabel3",
    "TempLabel4",
    "TempSwapInterval",
    "SuspendCritical",
    "WarningTop",
    "WarningBeep",
    "WarningBlink",
    "WarningExec",
    "WarningExecPath",
    "CriticalExec",
    "CriticalExecPath",
    "Log0",
    "Log1",
    "LogInterval",
    "LogIntervalSec",
    "VoltDivider",
};

// The registry type and data size each value is stored with: the nominal voltages as
// 8-byte doubles, the unit as 1 byte, the labels and paths as texts (size 0: any
// length), everything else as 4-byte DWORDs.
std::pair<uint32_t, size_t> StoredForm(const std::string& name) {
    // Texts have no common prefix, so they are listed by name. A new text setting must be added
    // here, or it is expected as a DWORD.
    static const char* const kTexts[] = {"FanLabelText0", "FanLabelText1",   "FanLabelText2",
                                         "VoltLabel1",    "VoltLabel2",      "TempLabel3",
                                         "TempLabel4",    "WarningExecPath", "CriticalExecPath"};
    // With start position 0, rfind can match only at the beginning, so this covers VoltNominal0 to
    // VoltNominal4.
    if (name.rfind("VoltNominal", 0) == 0)
        return {kRegBinary, 8};
    if (name == "TempUnits")
        return {kRegBinary, 1};
    for (const char* t : kTexts) {
        if (name == t)
            return {kRegSz, 0};
    }
    // Whatever is not named above ends here, "Version" included.
    return {kRegDword, 4};
}

// A store that remembers the order of its writes.
class RecordingRegistry : public test::MemoryRegistry {
  public:
    bool SetValue(const std::string& name, uint32_t type, const Bytes& data) override {
        // Noted before the base store handles the write, so the order lists attempts, even ones
        // the base would refuse.
        order.push_back(name);
        return MemoryRegistry::SetValue(name, type, data);
    }
    // Counts the call and does nothing more; the writes of a batch still arrive one by one through
    // SetValue.
    void BeginBatch() override { ++batches; }
    std::vector<std::string> order;
    int batches = 0;
};

// A chip that lets every stored value through the fitting rules unchanged.
void PermissiveProfile(ChipProfile& p) {
    // With six voltages CheckVolt1 and CheckVolt7 exclude each other; with seven both may stay
    // set.
    p.voltCount = 7;
    // A chip without +12V would lose CheckVolt5.
    p.has12V = 1;
    p.fanCount = 3;
    // With 2, the third fan's divisor index would be forced to 1.
    p.fanDivisorCount = 3;
    // A higher stored index is lowered to this one, so 7 lets the 5 used below pass.
    p.maxDivisorIndex = 7;
    // Temperatures from this index up lose their TempDiode flag, so 3 keeps all three.
    p.sensorTypeCount = 3;
}

// One program start on a given store. The system keeps a pointer to the store, so the store must
// outlive this object. A second Start on the same store acts as a restart.
struct Start {
    // `variant` picks the set of default values: the tests load with 0 and use 1 for stored values
    // that differ from it.
    explicit Start(RegistryStore& r, int variant = 0) : sys(Platform{}) {
        sys.platform.registry = &r;
        test::FillDefaults(sys.settings, variant);
        PermissiveProfile(sys.profile);
    }
    Settings& settings() { return sys.settings; }
    System sys;
};

// How a record's persisted fields look in the registry: its values as LoadSettings
// writes them into an empty store.
std::map<std::string, test::MemoryRegistry::Value> Stored(int variant) {
    test::MemoryRegistry r;
    Start start(r, variant);
    LoadSettings(start.sys);
    // "Version" is written whatever is stored, so it is taken out to leave the settings alone.
    // Callers erase it from their own store before they compare.
    r.values.erase("Version");
    return r.values;
}

using Values = std::map<std::string, test::MemoryRegistry::Value>;

// The values as comparable pairs of type and bytes.
std::map<std::string, std::pair<uint32_t, Bytes>> Flat(const Values& values) {
    std::map<std::string, std::pair<uint32_t, Bytes>> flat;
    for (const auto& [name, v] : values)
        flat[name] = {v.type, v.data};
    return flat;
}

TEST(LoadSettings, FirstStartWritesVersionThenEveryDefaultInOrder) {
    RecordingRegistry r;
    Start start(r);
    LoadSettings(start.sys);
    std::vector<std::string> expected = {"Version"};
    expected.insert(expected.end(), kLoadOrder.begin(), kLoadOrder.end());
    EXPECT_EQ(r.order, expected);
    // 83 settings plus "Version". The fixed number also catches an entry dropped from both the
    // code and kLoadOrder.
    EXPECT_EQ(r.order.size(), 84u);
    // All the writes belong to one batch, which lets a store that works on a file replace it once
    // instead of 84 times.
    EXPECT_EQ(r.batches, 1);
    EXPECT_EQ(r.values.count("MotherboardType"), 0u);
    for (const auto& [name, v] : r.values) {
        SCOPED_TRACE(name);
        const auto [type, size] = StoredForm(name);
        EXPECT_EQ(v.type, type);
        // Size 0 stands for a text, whose length varies; there the terminator is checked instead.
        if (size != 0) {
            EXPECT_EQ(v.data.size(), size);
        } else {
            // This must end the test on failure, because back() on an empty vector is undefined.
            ASSERT_FALSE(v.data.empty());
            EXPECT_EQ(v.data.back(), 0) << "a text goes with its terminating 0";
        }
    }
    // 0x0130 as a little-endian DWORD, low byte first.
    EXPECT_EQ(r.values["Version"].data, (Bytes{0x30, 0x01, 0, 0}));
    EXPECT_EQ(r.values["FanLabelText1"].data, (Bytes{'C', 'h', 'a', 's', 's', 'i', 's', 0}));
    EXPECT_EQ(r.values["TempUnits"].data, Bytes{'F'});
    // -2 in two's complement: a negative offset is stored through its bit pattern.
    EXPECT_EQ(r.values["TempOffset0"].data, (Bytes{0xfe, 0xff, 0xff, 0xff}));
    double nominal = 0;
    // The size is asserted first because the memcpy below takes 8 bytes whatever the vector holds.
    ASSERT_EQ(r.values["VoltNominal0"].data.size(), 8u);
    std::memcpy(&nominal, r.values["VoltNominal0"].data.data(), 8);
    EXPECT_EQ(nominal, 1.65);

    // The second start with the same defaults reads everything back and writes only "Version".
    r.order.clear();
    Start second(r);
    LoadSettings(second.sys);
    // Any other name here would mean that a value written by the first start could not be read
    // back.
    EXPECT_EQ(r.order, std::vector<std::string>{"Version"});
}

TEST(LoadSettings, AStoredValueReplacesEveryDefault) {
    test::MemoryRegistry r;
    // Assigned directly and not through SetValue, so these values do not add to `writes`.
    r.values = Stored(1);
    // The defaults differ from what is stored, so a setting that is not read shows up as a
    // leftover default. This works for a new setting only if the two variants give it different
    // values.
    Start start(r, 0);
    LoadSettings(start.sys);
    EXPECT_EQ(r.writes, 1) << "only Version";
    r.values.erase("Version");
    EXPECT_EQ(Flat(r.values), Flat(Stored(1))) << "nothing stored changed";
    // The record now holds the stored values: written out, it gives the same registry.
    r.values.clear();
    // With the store empty every setting is missing, so the record's present values serve as the
    // defaults and are written out.
    LoadSettings(start.sys);
    r.values.erase("Version");
    EXPECT_EQ(Flat(r.values), Flat(Stored(1)));
    EXPECT_STREQ(start.settings().TempLabel4, "Disk \"2\"");
    // Variant 0 would have left -2 here.
    EXPECT_EQ(start.settings().TempOffset[0], -3);
}

TEST(LoadSettings, FirstStartOnTheFileStoreIsOneReplacementInOrder) {
    test::TempDir dir;
    RegistryFile file(dir.File("registry.reg"));
    int renames = 0;
    // Counts the call and passes it on, so the file is still really replaced.
    file.Calls().rename = [&renames](const char* from, const char* to) {
        ++renames;
        return ::rename(from, to);
    };
    Start start(file);
    LoadSettings(start.sys);
    // The whole first start, 84 values, costs one replacement, so the file never holds half of the
    // defaults.
    EXPECT_EQ(renames, 1);
    RegeditDocument doc;
    const std::string text = test::ReadText(file.Path());
    ASSERT_TRUE(RegeditDocument::Parse(text, doc));
    std::vector<std::string> names;
    for (const auto& e : doc.Entries()) {
        // Entries of other kinds are passed over; the names are then compared in file order.
        if (e.kind == RegeditDocument::Entry::kValue)
            names.emplace_back(doc.Name(e));
    }
    std::vector<std::string> expected = {"Version"};
    expected.insert(expected.end(), kLoadOrder.begin(), kLoadOrder.end());
    EXPECT_EQ(names, expected);

    // The second start leaves the file as it was, byte for byte, and does not even
    // replace it: nothing in it changed.
    Start second(file);
    LoadSettings(second.sys);
    // "Version" is set on this start too, but with the same bytes, and an unchanged value must not
    // cost a replacement.
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(test::ReadText(file.Path()), text);
}

// A registry edited by hand, on a chip with six voltages, two fans, one sensor type.
TEST(LoadSettings, AHandDamagedRegistry) {
    test::TempDir dir;
    const std::string path = dir.File("registry.reg");
    const std::string before = test::Fixture("registry/damaged.reg");
    // The store rewrites its file, so it works on a copy and the fixture stays as it is.
    test::WriteText(path, before);
    RegistryFile file(path);
    Start start(file);
    // The profile is changed after Start, which puts in the permissive one, and before
    // LoadSettings, which applies the rules.
    ChipProfile& p = start.sys.profile;
    p.voltCount = 6;
    p.fanCount = 2;
    p.maxDivisorIndex = 3;
    p.sensorTypeCount = 1;
    LoadSettings(start.sys);
    const Settings& s = start.settings();

    // A stored value that does not fit its field leaves the default of variant 0 in place, as here
    // and for the unit below.
    EXPECT_STREQ(s.VoltLabel1, "Vtt") << "a 10-character label does not fit";
    EXPECT_STREQ(s.TempLabel3, "HDD") << "a text stored without its 0 is terminated";
    EXPECT_STREQ(s.FanLabelText[0], "Pump \xb0");
    EXPECT_EQ(s.TempOffset[2], -10);
    EXPECT_EQ(s.FanNominal[1], 4000) << "a 4-byte binary serves as a DWORD";
    EXPECT_EQ(s.TempUnits, 'F') << "a DWORD does not fit the unit byte";
    // No temperature was left in the status icon, so the first one is turned on.
    EXPECT_EQ(s.TempStatusIcon[0], 1);
    EXPECT_EQ(s.TempStatusIcon[1] + s.TempStatusIcon[2] + s.TempStatusIcon[3], 0);
    // Stored as 5 and lowered to 3, the chip's largest index.
    EXPECT_EQ(s.FanDivisor[0], 3);
    EXPECT_EQ(s.CheckFan[2], 0);
    // On six voltages channel 7 wins over channel 1 when both are stored as checked.
    EXPECT_EQ(s.CheckVolt[1], 0);
    EXPECT_EQ(s.CheckVolt[7], 1);
    EXPECT_EQ(s.TempDiode[0], 1);
    // The chip has one sensor type, so the flags from index 1 up are cleared.
    EXPECT_EQ(s.TempDiode[1] + s.TempDiode[2], 0);
    EXPECT_EQ(s.WarningTop, 1) << "a garbage line's value is unreadable";

    RegeditDocument doc;
    const std::string after = test::ReadText(path);
    ASSERT_TRUE(RegeditDocument::Parse(after, doc));
    // Uses EXPECT because ASSERT needs a function that returns void. A missing value is reported
    // by its name and the test goes on.
    const auto stored = [&doc](const char* name) {
        uint32_t type = 0;
        Bytes data;
        EXPECT_TRUE(doc.Find(kSettingsKeyPath, name, type, data)) << name;
        return data;
    };
    // The label that did not fit has been replaced by the default, while the values changed by
    // fitting keep their stored form.
    EXPECT_EQ(stored("VoltLabel1"), (Bytes{'V', 't', 't', 0}));
    EXPECT_EQ(stored("TempUnits"), Bytes{'F'});
    EXPECT_EQ(stored("TempStatusIcon0"), (Bytes{0, 0, 0, 0})) << "fitting is in memory only";
    EXPECT_EQ(stored("FanDivisor0"), (Bytes{5, 0, 0, 0}));
    EXPECT_EQ(stored("CheckFan2"), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(stored("CheckVolt1"), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(stored("TempDiode2"), (Bytes{1, 0, 0, 0}));
    // The default went in as a readable value; the check after it shows that the garbage line was
    // not removed.
    EXPECT_EQ(stored("WarningTop"), (Bytes{1, 0, 0, 0}));
    EXPECT_NE(after.find("\"WarningTop\"=dword:1 ; on\n"), std::string::npos)
        << "the garbage line is kept";
    EXPECT_NE(after.find("; edited by hand\n"), std::string::npos);
    // The neighbouring key holds a value of the same name, so a write that ignored the key would
    // show up here.
    EXPECT_NE(after.find("[HKEY_LOCAL_MACHINE\\Software\\Neighbour]\n\"VoltLabel1\"=\"untouched "
                         "neighbour label\"\n"),
              std::string::npos);
}

// The eight fitting rules, each on a chip that triggers it and one that does not.
TEST(LoadSettings, FittingRules) {
    // One chip, the values stored for it and what the record must hold afterwards. The two
    // function pointers take lambdas, which therefore cannot capture anything.
    struct Case {
        const char* what;
        // Laid over the stored form of variant 0. Only the low byte is written below, so the
        // values must lie between 0 and 255.
        std::map<std::string, int32_t> stored;
        // Runs on the permissive profile and changes at most the one field that the rule looks at.
        void (*chip)(ChipProfile&);
        // Several fields are packed as decimal digits to compare them at once: CheckVolt1 x 10 +
        // CheckVolt7 is 1 if channel 7 alone is left and 11 if both are.
        void (*check)(const Settings&);
    };
    const Case cases[] = {
        {"six voltages: CheckVolt1 or CheckVolt7",
         {{"CheckVolt1", 1}, {"CheckVolt7", 1}},
         [](ChipProfile& p) { p.voltCount = 6; },
         [](const Settings& s) { EXPECT_EQ(s.CheckVolt[1] * 10 + s.CheckVolt[7], 1); }},
        // Any non-zero value checks a channel: a hand-stored 2 is no way round the rule.
        {"six voltages: CheckVolt1 stored as 2",
         {{"CheckVolt1", 2}, {"CheckVolt7", 1}},
         [](ChipProfile& p) { p.voltCount = 6; },
         [](const Settings& s) { EXPECT_EQ(s.CheckVolt[1] * 10 + s.CheckVolt[7], 1); }},
        {"six voltages: CheckVolt7 stored as 3",
         {{"CheckVolt1", 1}, {"CheckVolt7", 3}},
         [](ChipProfile& p) { p.voltCount = 6; },
         [](const Settings& s) { EXPECT_EQ(s.CheckVolt[1] * 10 + s.CheckVolt[7], 3); }},
        {"seven voltages keep both",
         {{"CheckVolt1", 1}, {"CheckVolt7", 1}},
         [](ChipProfile& p) { p.voltCount = 7; },
         [](const Settings& s) { EXPECT_EQ(s.CheckVolt[1] * 10 + s.CheckVolt[7], 11); }},
        {"six voltages, only CheckVolt1",
         {{"CheckVolt1", 1}, {"CheckVolt7", 0}},
         [](ChipProfile& p) { p.voltCount = 6; },
         [](const Settings& s) { EXPECT_EQ(s.CheckVolt[1], 1); }},
        {"no voltages",
         {{"CheckVolt3", 1}, {"CheckVolt4", 1}, {"CheckVolt5", 1}, {"CheckVolt6", 1}},
         [](ChipProfile& p) { p.voltCount = 0; },
         [](const Settings& s) {
             EXPECT_EQ(s.CheckVolt[3] + s.CheckVolt[4] + s.CheckVolt[5], 0);
             // Channel 6 keeps its flag: having no voltages clears channels 3 to 5 but not this
             // one.
             EXPECT_EQ(s.CheckVolt[6], 1);
         }},
        {"no +12V",
         {{"CheckVolt4", 1}, {"CheckVolt5", 1}},
         [](ChipProfile& p) { p.has12V = 0; },
         [](const Settings& s) { EXPECT_EQ(s.CheckVolt[4] * 10 + s.CheckVolt[5], 10); }},
        {"two fans",
         {{"CheckFan0", 1}, {"CheckFan1", 1}, {"CheckFan2", 1}},
         [](ChipProfile& p) { p.fanCount = 2; },
         [](const Settings& s) {
             // 110 means that fans 0 and 1 stay checked and fan 2, beyond the count, does not.
             EXPECT_EQ(s.CheckFan[0] * 100 + s.CheckFan[1] * 10 + s.CheckFan[2], 110);
         }},
        {"no fans",
         {{"CheckFan0", 1}, {"CheckFan1", 1}, {"CheckFan2", 1}},
         [](ChipProfile& p) { p.fanCount = 0; },
         [](const Settings& s) { EXPECT_EQ(s.CheckFan[0] + s.CheckFan[1] + s.CheckFan[2], 0); }},
        {"divisor index up to 3",
         {{"FanDivisor0", 5}, {"FanDivisor1", 3}, {"FanDivisor2", 4}},
         [](ChipProfile& p) { p.maxDivisorIndex = 3; },
         [](const Settings& s) {
             // 5 and 4 are both lowered to 3, and the stored 3 is just within the limit, hence
             // 333.
             EXPECT_EQ(s.FanDivisor[0] * 100 + s.FanDivisor[1] * 10 + s.FanDivisor[2], 333);
         }},
        {"divisor index up to 7",
         {{"FanDivisor0", 5}},
         [](ChipProfile& p) { p.maxDivisorIndex = 7; },
         [](const Settings& s) { EXPECT_EQ(s.FanDivisor[0], 5); }},
        {"third fan's divisor fixed",
         {{"FanDivisor1", 3}, {"FanDivisor2", 3}},
         [](ChipProfile& p) { p.fanDivisorCount = 2; },
         [](const Settings& s) { EXPECT_EQ(s.FanDivisor[1] * 10 + s.FanDivisor[2], 31); }},
        {"one sensor type",
         {{"TempDiode0", 1}, {"TempDiode1", 1}, {"TempDiode2", 1}},
         [](ChipProfile& p) { p.sensorTypeCount = 1; },
         [](const Settings& s) {
             // 100 means that the first temperature keeps its flag and the other two lose theirs.
             EXPECT_EQ(s.TempDiode[0] * 100 + s.TempDiode[1] * 10 + s.TempDiode[2], 100);
         }},
        {"no sensor types",
         {{"TempDiode0", 1}},
         [](ChipProfile& p) { p.sensorTypeCount = 0; },
         [](const Settings& s) { EXPECT_EQ(s.TempDiode[0], 0); }},
        {"no icon temperature",
         {{"TempStatusIcon0", 0},
          {"TempStatusIcon1", 0},
          {"TempStatusIcon2", 0},
          {"TempStatusIcon3", 0}},
         [](ChipProfile&) {},
         [](const Settings& s) {
             // 1000 means that the first temperature alone was turned on.
             EXPECT_EQ(s.TempStatusIcon[0] * 1000 + s.TempStatusIcon[1] * 100 +
                           s.TempStatusIcon[2] * 10 + s.TempStatusIcon[3],
                       1000);
         }},
        {"one icon temperature",
         {{"TempStatusIcon0", 0},
          {"TempStatusIcon1", 0},
          {"TempStatusIcon2", 1},
          {"TempStatusIcon3", 0}},
         [](ChipProfile&) {},
         [](const Settings& s) {
             // 10 is the third temperature's digit: one is in the icon already, so the first is
             // not turned on.
             EXPECT_EQ(s.TempStatusIcon[0] * 1000 + s.TempStatusIcon[1] * 100 +
                           s.TempStatusIcon[2] * 10 + s.TempStatusIcon[3],
                       10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MemoryRegistry r;
        // A complete registry, so no default has to be written and any change found at the end
        // comes from the fitting.
        r.values = Stored(0);
        for (const auto& [name, v] : c.stored) {
            const uint32_t u = static_cast<uint32_t>(v);
            r.values[name] = {kRegDword, {static_cast<uint8_t>(u), 0, 0, 0}};
        }
        // Taken once the case's own values are in, so it includes those that the chip cannot use.
        const auto before = r.values;
        Start start(r);
        // Must come after Start, whose constructor would overwrite the profile, and before
        // LoadSettings.
        c.chip(start.sys.profile);
        LoadSettings(start.sys);
        c.check(start.settings());
        // LoadSettings added "Version", which `before` does not have.
        r.values.erase("Version");
        EXPECT_EQ(Flat(r.values), Flat(before)) << "the registry keeps the stored values";
    }
}

TEST(LoadSettings, NoRegistryAtAllRunsOnTheDefaults) {
    test::MemoryRegistry r;
    // The store is empty and takes no writes, so nothing can be read and no default can be saved.
    r.writable = false;
    Start start(r);
    LoadSettings(start.sys);
    EXPECT_TRUE(r.values.empty());
    EXPECT_STREQ(start.settings().VoltLabel1, "Vtt");
    // The value FillDefaults gave the record; the failed writes must not disturb it.
    EXPECT_EQ(start.settings().FanNominal[2], 4600);
}

TEST(LoadSettings, NameTablesReferToTheLabelFields) {
    test::MemoryRegistry r;
    Start start(r);
    // Called without LoadSettings, so the names checked below come from the binding alone.
    BindNameTables(start.sys);
    Settings& s = start.settings();
    const char* volts[9] = {"Vccp1", "Vtt", "+2.5V", "+3.3V", "+5V", "+12V", "-5V", "-12V", "Vbat"};
    for (int i = 0; i < 9; ++i)
        EXPECT_STREQ(s.VoltNames[i], volts[i]);
    const char* temps[4] = {"MB", "CPU", "Aux1", "Aux2"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(s.TempNames[i], temps[i]);
    // The labels are changed after the binding. The names must follow without a second call, since
    // the tables point to the label fields and hold no copies.
    std::strcpy(s.VoltLabel2, "+5Vsb");
    std::strcpy(s.TempLabel4, "Disk");
    EXPECT_STREQ(s.VoltNames[2], "+5Vsb");
    EXPECT_STREQ(s.TempNames[3], "Disk");
}

}  // namespace
}  // namespace kelvora
