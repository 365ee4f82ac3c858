#include "platform/linux/hwmon_channel_source.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/text_output.h"
#include "support/allocation_counter.h"

namespace kelvora::linux_platform {
namespace {

namespace fs = std::filesystem;

// Set in the copy of this test program that runs inside the private namespaces.
constexpr char kInsideVariable[] = "KELVORA_HWMON_TEST_NAMESPACE";

bool Inside() {
    return std::getenv(kInsideVariable) != nullptr;
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text << "\n";
}

// A device's hwmon class directory as the kernel lays it out: hwmonN in the class links
// to the device's hwmon directory, whose `device` links back to the device, whose
// `subsystem` names its bus.
fs::path AddDevice(const fs::path& klass, const std::string& hwmon, const std::string& bus,
                   const std::string& device, const std::string& name) {
    const fs::path deviceDir = klass / ".devices" / bus / device;
    const fs::path hwmonDir = deviceDir / "hwmon" / hwmon;
    fs::create_directories(hwmonDir);
    fs::create_directories(klass / ".bus" / bus);
    fs::create_directory_symlink("../../.bus/" + bus, deviceDir / "subsystem");
    fs::create_directory_symlink("../../../" + device, hwmonDir / "device");
    fs::create_directory_symlink(".devices/" + bus + "/" + device + "/hwmon/" + hwmon,
                                 klass / hwmon);
    WriteFile(hwmonDir / "name", name);
    return hwmonDir;
}

// An IT8728F on the ISA bus at 0x290 and a Ryzen's k10temp at PCI 00:18.3, in the
// drivers' milli-units.
void MakeTree(const fs::path& klass) {
    const fs::path it87 = AddDevice(klass, "hwmon0", "platform", "it87.656", "it8728");
    WriteFile(it87 / "in0_input", "1104");
    WriteFile(it87 / "in0_max", "4080");
    WriteFile(it87 / "in2_input", "3312");
    WriteFile(it87 / "temp1_input", "36000");
    WriteFile(it87 / "temp1_max", "127000");
    WriteFile(it87 / "temp2_input", "-5500");
    WriteFile(it87 / "fan1_input", "1850");
    WriteFile(it87 / "fan1_min", "0");
    const fs::path k10 = AddDevice(klass, "hwmon1", "pci", "0000:00:18.3", "k10temp");
    WriteFile(k10 / "temp1_input", "45250");
    WriteFile(k10 / "temp1_label", "Tctl");
}

// The class directory with a tmpfs over it (over /sys/class where the machine has
// no hwmon class), holding the tree `make` lays out.
void MountTree(void (*make)(const fs::path& klass) = MakeTree) {
    fs::path klass = "/sys/class/hwmon";
    if (fs::is_directory(klass)) {
        ASSERT_EQ(mount("kelvora-test", klass.c_str(), "tmpfs", 0, nullptr), 0);
    } else {
        ASSERT_EQ(mount("kelvora-test", "/sys/class", "tmpfs", 0, nullptr), 0);
        fs::create_directory(klass);
    }
    make(klass);
}

HwmonMapping TreeMapping() {
    HwmonMapping m;
    m.volt[0] = "it8728-isa-0290/in0";
    m.volt[3] = "it8728-isa-0290/in2";
    m.volt[4] = "it8728-isa-0290/in7";    // an input the chip does not publish
    m.volt[5] = "nct6796-isa-0290/in0";   // a device the machine does not have
    m.volt[6] = "it8728-isa-0290/temp1";  // a temperature is no voltage
    m.temp[0] = "it8728-isa-0290/temp1";
    m.temp[1] = "k10temp-pci-00c3/temp1";
    m.temp[2] = "it8728-isa-0290/temp2";
    m.temp[3] = "it8728-isa-0290";  // no input named
    m.fan[0] = "it8728-isa-0290/fan1";
    return m;
}

// Runs the current test again in a private user and mount namespace, where it mounts
// its tree; skips outside CI when the machine gives no user namespaces.
void RunInsideNamespace() {
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true")
            FAIL() << "unshare -rm: no private user and mount namespace";
        GTEST_SKIP() << "unshare -rm: no private user and mount namespace on this machine";
    }
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string command = std::string("env ") + kInsideVariable + "=1 unshare -rm '" + self +
                                "' --gtest_filter='" + info->test_suite_name() + "." +
                                info->name() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

class HwmonChannelSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Inside())
            return;
        ASSERT_NO_FATAL_FAILURE(MountTree());
        std::string error;
        source_ = HwmonChannelSource::Open(TreeMapping(), error);
        ASSERT_NE(source_, nullptr) << error;
    }
    std::unique_ptr<HwmonChannelSource> source_;
};

#define KELVORA_INSIDE_NAMESPACE() \
    do {                           \
        if (!Inside()) {           \
            RunInsideNamespace();  \
            return;                \
        }                          \
    } while (false)

TEST_F(HwmonChannelSourceTest, MappedChannelsReadTheTreesValues) {
    KELVORA_INSIDE_NAMESPACE();
    ChannelValues values;
    source_->StartCycle();
    source_->ReadVoltsAndFans(values);
    source_->ReadTemps(values);
    ASSERT_TRUE(source_->Kept());
    EXPECT_DOUBLE_EQ(values.volt[0], 1.104);
    EXPECT_DOUBLE_EQ(values.volt[3], 3.312);
    EXPECT_DOUBLE_EQ(values.temp[0], 36.0);
    EXPECT_DOUBLE_EQ(values.temp[1], 45.25);
    EXPECT_DOUBLE_EQ(values.temp[2], -5.5);
    EXPECT_EQ(values.fan[0], 1850);
}

TEST_F(HwmonChannelSourceTest, UnmappedAndMissingInputsAreAbsentAndLeaveTheirValues) {
    KELVORA_INSIDE_NAMESPACE();
    struct Case {
        ChannelKind kind;
        int channel;
        bool has;
    };
    const Case cases[] = {
        {ChannelKind::Volt, 0, true},  {ChannelKind::Volt, 1, false},
        {ChannelKind::Volt, 3, true},  {ChannelKind::Volt, 4, false},
        {ChannelKind::Volt, 5, false}, {ChannelKind::Volt, 6, false},
        {ChannelKind::Volt, 8, false}, {ChannelKind::Temp, 0, true},
        {ChannelKind::Temp, 1, true},  {ChannelKind::Temp, 2, true},
        {ChannelKind::Temp, 3, false}, {ChannelKind::Fan, 0, true},
        {ChannelKind::Fan, 1, false},  {ChannelKind::Fan, 2, false},
        {ChannelKind::Fan, 3, false},  {ChannelKind::Volt, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(source_->Has(c.kind, c.channel), c.has)
            << "kind " << static_cast<int>(c.kind) << " channel " << c.channel;
    }
    ChannelValues values;
    values.volt[4] = 7.5;
    values.fan[1] = 999;
    source_->ReadVoltsAndFans(values);
    EXPECT_DOUBLE_EQ(values.volt[4], 7.5);
    EXPECT_EQ(values.fan[1], 999);
}

TEST_F(HwmonChannelSourceTest, LabelsComeFromTheDriverAndNoChipFeatureApplies) {
    KELVORA_INSIDE_NAMESPACE();
    EXPECT_EQ(source_->Label(ChannelKind::Temp, 1), "Tctl");
    EXPECT_EQ(source_->Label(ChannelKind::Temp, 0), "");  // the it87 names no input
    EXPECT_EQ(source_->Label(ChannelKind::Volt, 4), "");
    for (SourceFeature f :
         {SourceFeature::FanDivisors, SourceFeature::SensorTypes, SourceFeature::BoardFormulas,
          SourceFeature::ChipLines, SourceFeature::SharedInput}) {
        EXPECT_FALSE(source_->Applies(f)) << static_cast<int>(f);
    }
    EXPECT_FALSE(source_->Nominal(ChannelKind::Volt, 0).has_value());
}

// libsensors lists a device's voltages, then its fans, then its temperatures.
TEST_F(HwmonChannelSourceTest, ListsTheDevicesAndTheirInputs) {
    KELVORA_INSIDE_NAMESPACE();
    const std::vector<HwmonDevice>& devices = source_->Devices();
    ASSERT_EQ(devices.size(), 2u);
    std::string listed;
    for (const HwmonDevice& d : devices) {
        listed += d.name + ":";
        for (const HwmonInput& in : d.inputs)
            listed += " " + in.name + "=" + in.label;
        listed += ";";
    }
    EXPECT_NE(listed.find("it8728-isa-0290: in0=in0 in2=in2 fan1=fan1 temp1=temp1 temp2=temp2;"),
              std::string::npos)
        << listed;
    EXPECT_NE(listed.find("k10temp-pci-00c3: temp1=Tctl;"), std::string::npos) << listed;
}

TEST_F(HwmonChannelSourceTest, ACycleAllocatesNothing) {
    KELVORA_INSIDE_NAMESPACE();
    ChannelValues values;
    test::AllocationCounter counter;
    source_->StartCycle();
    source_->ReadVoltsAndFans(values);
    source_->ReadTemps(values);
    EXPECT_EQ(counter.Count(), 0u);
}

// `sensors -j` reads the same tree with the same configuration: every mapped channel
// holds the value it prints for that input.
TEST_F(HwmonChannelSourceTest, ValuesAgreeWithSensorsJson) {
    KELVORA_INSIDE_NAMESPACE();
    FILE* pipe = popen("sensors -j 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << "sensors -j failed (is lm-sensors installed?)";
    const nlohmann::json printed = nlohmann::json::parse(text);
    ChannelValues values;
    source_->ReadVoltsAndFans(values);
    source_->ReadTemps(values);
    // sensors -j keys a feature by its label, its input by the input's attribute name.
    const auto input = [&](const char* chip, const char* label, const char* attribute) {
        return printed.at(chip).at(label).at(attribute).get<double>();
    };
    EXPECT_DOUBLE_EQ(values.volt[0], input("it8728-isa-0290", "in0", "in0_input"));
    EXPECT_DOUBLE_EQ(values.volt[3], input("it8728-isa-0290", "in2", "in2_input"));
    EXPECT_DOUBLE_EQ(values.temp[0], input("it8728-isa-0290", "temp1", "temp1_input"));
    EXPECT_DOUBLE_EQ(values.temp[1], input("k10temp-pci-00c3", "Tctl", "temp1_input"));
    EXPECT_DOUBLE_EQ(values.temp[2], input("it8728-isa-0290", "temp2", "temp2_input"));
    EXPECT_DOUBLE_EQ(values.fan[0], input("it8728-isa-0290", "fan1", "fan1_input"));
}

// A board whose it87 reads the CPU's VID pins (cpu0_vid, in millivolts), a Super-I/O
// whose VID pins no CPU drives (0 mV) and a graphics card with a voltage and no VID.
void MakeVidTree(const fs::path& klass) {
    const fs::path it87 = AddDevice(klass, "hwmon0", "platform", "it87.656", "it8728");
    for (int in = 0; in < kVoltChannelCount; ++in)
        WriteFile(it87 / ("in" + std::to_string(in) + "_input"), std::to_string(1000 + in));
    WriteFile(it87 / "cpu0_vid", "1350");
    WriteFile(it87 / "temp1_input", "36000");
    WriteFile(it87 / "fan1_input", "1850");
    const fs::path nct = AddDevice(klass, "hwmon1", "platform", "nct6775.2592", "nct6775");
    WriteFile(nct / "in0_input", "1200");
    WriteFile(nct / "cpu0_vid", "0");
    const fs::path gpu = AddDevice(klass, "hwmon2", "pci", "0000:03:00.0", "amdgpu");
    WriteFile(gpu / "in0_input", "800");
    WriteFile(gpu / "in0_label", "vddgfx");
}

HwmonMapping VidTreeMapping() {
    HwmonMapping m;
    for (int in = 0; in < kVoltChannelCount; ++in)
        m.volt[in] = "it8728-isa-0290/in" + std::to_string(in);
    m.temp[0] = "it8728-isa-0290/temp1";
    m.fan[0] = "it8728-isa-0290/fan1";
    return m;
}

class HwmonNominalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Inside())
            return;
        ASSERT_NO_FATAL_FAILURE(MountTree(MakeVidTree));
        std::string error;
        source_ = HwmonChannelSource::Open(VidTreeMapping(), error);
        ASSERT_NE(source_, nullptr) << error;
    }
    std::unique_ptr<HwmonChannelSource> source_;
};

// Each voltage channel's rail gives its nominal value; the CPU core's is the VID the
// CPU asks for; channel 1, the temperatures and the fans have none.
TEST_F(HwmonNominalTest, MappedVoltagesHaveTheirRailsAndTheCoreItsVid) {
    KELVORA_INSIDE_NAMESPACE();
    const struct {
        ChannelKind kind;
        int channel;
        std::optional<double> nominal;
    } cases[] = {
        {ChannelKind::Volt, 0, 1.35},         {ChannelKind::Volt, 1, std::nullopt},
        {ChannelKind::Volt, 2, 5.0},          {ChannelKind::Volt, 3, 3.3},
        {ChannelKind::Volt, 4, 5.0},          {ChannelKind::Volt, 5, 12.0},
        {ChannelKind::Volt, 6, -5.0},         {ChannelKind::Volt, 7, -12.0},
        {ChannelKind::Volt, 8, 3.0},          {ChannelKind::Volt, 9, std::nullopt},
        {ChannelKind::Temp, 0, std::nullopt}, {ChannelKind::Fan, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(source_->Nominal(c.kind, c.channel), c.nominal)
            << "kind " << static_cast<int>(c.kind) << " channel " << c.channel;
    }
}

// An unmapped rail has no nominal; the core's VID is its own device's, and a device
// without one, or with VID pins that read 0 V, leaves the core's nominal to its reading.
TEST_F(HwmonNominalTest, TheCoresVidIsItsOwnDevicesWhereThatHasOne) {
    KELVORA_INSIDE_NAMESPACE();
    const struct {
        const char* core;
        std::optional<double> nominal;
    } cases[] = {
        {"it8728-isa-0290/in0", 1.35},
        {"nct6775-isa-0a20/in0", std::nullopt},  // cpu0_vid reads 0
        {"amdgpu-pci-0300/in0", std::nullopt},   // no cpu0_vid
        {"", std::nullopt},                      // unmapped
        {"it8728-isa-0290/in9", std::nullopt},   // missing input
    };
    for (const auto& c : cases) {
        HwmonMapping m;
        m.volt[0] = c.core;
        source_->Map(m);
        EXPECT_EQ(source_->Nominal(ChannelKind::Volt, 0), c.nominal) << c.core;
        EXPECT_FALSE(source_->Nominal(ChannelKind::Volt, 3).has_value()) << c.core;
    }
}

// `sensors -j` prints the same VID, in volts.
TEST_F(HwmonNominalTest, TheVidAgreesWithSensorsJson) {
    KELVORA_INSIDE_NAMESPACE();
    FILE* pipe = popen("sensors -j 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << "sensors -j failed (is lm-sensors installed?)";
    const nlohmann::json printed = nlohmann::json::parse(text);
    const double vid = printed.at("it8728-isa-0290").at("cpu0_vid").at("cpu0_vid").get<double>();
    EXPECT_EQ(source_->Nominal(ChannelKind::Volt, 0), vid) << text;
}

// Each device's driver name is the `name` its hwmon directory holds.
TEST_F(HwmonNominalTest, DevicesCarryTheirDriversNames) {
    KELVORA_INSIDE_NAMESPACE();
    std::set<std::string> listed;  // libsensors lists the devices in the class's order
    for (const HwmonDevice& d : source_->Devices())
        listed.insert(d.name + "=" + std::string(d.Driver()));
    EXPECT_EQ(listed, (std::set<std::string>{"amdgpu-pci-0300=amdgpu", "it8728-isa-0290=it8728",
                                             "nct6775-isa-0a20=nct6775"}));
}

constexpr char kHwmonClass[] = "/sys/class/hwmon";

// An NVMe disk at PCI 01:00.0, as the nvme driver publishes its composite temperature.
void AddDisk(const fs::path& klass, const std::string& hwmon, const std::string& celsius) {
    const fs::path nvme = AddDevice(klass, hwmon, "pci", "0000:01:00.0", "nvme");
    WriteFile(nvme / "temp1_input", celsius);
    WriteFile(nvme / "temp1_label", "Composite");
}

// The disk unplugged: its device directory and its hwmonN link gone.
void RemoveDisk(const fs::path& klass, const std::string& hwmon) {
    fs::remove_all(klass / hwmon);
    fs::remove_all(klass / ".devices" / "pci" / "0000:01:00.0");
}

// The lines the source tells.
class RecordedLines : public TextOutput {
  public:
    void Write(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// The tree above with the disk as hwmon2, its temperature on channel 3, and every device
// the mapping names there at start.
class HwmonVanishingDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Inside())
            return;
        ASSERT_NO_FATAL_FAILURE(MountTree());
        AddDisk(kHwmonClass, "hwmon2", "38850");
        std::string error;
        source_ = HwmonChannelSource::Open(Mapping(), error);
        ASSERT_NE(source_, nullptr) << error;
        source_->TellTo(&told_);
    }
    static HwmonMapping Mapping() {
        HwmonMapping m = TreeMapping();
        m.volt[5] = "";  // the Nuvoton the tree lacks: here only the disk goes and comes
        m.temp[3] = "nvme-pci-0100/temp1";
        return m;
    }
    // One monitor cycle; the values it read.
    ChannelValues Cycle() {
        ChannelValues values;
        source_->StartCycle();
        source_->ReadVoltsAndFans(values);
        source_->ReadTemps(values);
        return values;
    }
    // As many cycles as the source lets pass before it looks for missing devices.
    ChannelValues CyclesUntilALook() {
        ChannelValues values;
        for (int n = 0; n < HwmonChannelSource::kCyclesBetweenLooks; ++n)
            values = Cycle();
        return values;
    }
    std::unique_ptr<HwmonChannelSource> source_;
    RecordedLines told_;
};

TEST_F(HwmonVanishingDeviceTest, AnUnpluggedDisksChannelIsUnreadAndToldOnce) {
    KELVORA_INSIDE_NAMESPACE();
    ChannelValues values = Cycle();
    ASSERT_DOUBLE_EQ(values.temp[3], 38.85);
    EXPECT_FALSE(source_->Unread(ChannelKind::Temp, 3));
    EXPECT_TRUE(told_.lines.empty());
    RemoveDisk(kHwmonClass, "hwmon2");
    for (int n = 0; n < 3 * HwmonChannelSource::kCyclesBetweenLooks; ++n) {
        values = Cycle();
        EXPECT_DOUBLE_EQ(values.temp[3], 0.0) << n;  // left as handed over: not read
        EXPECT_TRUE(source_->Unread(ChannelKind::Temp, 3)) << n;
        // The other devices' channels read on.
        EXPECT_DOUBLE_EQ(values.temp[1], 45.25) << n;
        EXPECT_DOUBLE_EQ(values.volt[0], 1.104) << n;
        EXPECT_EQ(values.fan[0], 1850) << n;
        EXPECT_FALSE(source_->Unread(ChannelKind::Temp, 1)) << n;
        EXPECT_FALSE(source_->Unread(ChannelKind::Volt, 0)) << n;
    }
    ASSERT_EQ(told_.lines.size(), 1u);
    EXPECT_EQ(told_.lines[0],
              "kelvora: the sensor device nvme-pci-0100 is missing; its channels read as absent "
              "until it returns\n");
    // The devices listed anew, without the disk (in the order the class directory lists).
    EXPECT_EQ(source_->DeviceNames().find("nvme"), std::string_view::npos)
        << source_->DeviceNames();
    EXPECT_EQ(source_->Devices().size(), 2u);
    // A channel that never had an input is absent, not waiting for one.
    EXPECT_FALSE(source_->Unread(ChannelKind::Volt, 4));
}

TEST_F(HwmonVanishingDeviceTest, TheDiskBackUnderAnotherNumberReadsAgainToldOnce) {
    KELVORA_INSIDE_NAMESPACE();
    Cycle();
    RemoveDisk(kHwmonClass, "hwmon2");
    CyclesUntilALook();
    AddDisk(kHwmonClass, "hwmon7", "41000");
    ChannelValues values = CyclesUntilALook();
    EXPECT_DOUBLE_EQ(values.temp[3], 41.0);
    EXPECT_FALSE(source_->Unread(ChannelKind::Temp, 3));
    EXPECT_TRUE(source_->Has(ChannelKind::Temp, 3));
    EXPECT_EQ(source_->Label(ChannelKind::Temp, 3), "Composite");
    // The channels of the devices that stayed read through the new list too.
    EXPECT_DOUBLE_EQ(values.temp[1], 45.25);
    EXPECT_EQ(values.fan[0], 1850);
    for (int n = 0; n < 2 * HwmonChannelSource::kCyclesBetweenLooks; ++n)
        values = Cycle();
    EXPECT_DOUBLE_EQ(values.temp[3], 41.0);
    ASSERT_EQ(told_.lines.size(), 2u);
    EXPECT_EQ(told_.lines[1],
              "kelvora: the sensor device nvme-pci-0100 is back; its channels read "
              "again\n");
    EXPECT_NE(source_->DeviceNames().find("nvme-pci-0100"), std::string_view::npos)
        << source_->DeviceNames();
    ASSERT_EQ(source_->Devices().size(), 3u);
    int disks = 0;
    for (const HwmonDevice& d : source_->Devices())
        disks += d.name == "nvme-pci-0100" && d.inputs.size() == 1 ? 1 : 0;
    EXPECT_EQ(disks, 1);
}

TEST_F(HwmonVanishingDeviceTest, ADiskMissingAtStartIsTakenWhenItAppears) {
    KELVORA_INSIDE_NAMESPACE();
    RemoveDisk(kHwmonClass, "hwmon2");
    std::string error;
    source_.reset();  // libsensors holds one list: the fixture's source closes first
    source_ = HwmonChannelSource::Open(Mapping(), error);
    ASSERT_NE(source_, nullptr) << error;
    source_->TellTo(&told_);
    EXPECT_FALSE(source_->Has(ChannelKind::Temp, 3));
    EXPECT_TRUE(source_->Unread(ChannelKind::Temp, 3));
    ChannelValues values = Cycle();
    EXPECT_DOUBLE_EQ(values.temp[3], 0.0);
    ASSERT_EQ(told_.lines.size(), 1u);
    EXPECT_NE(told_.lines[0].find("nvme-pci-0100 is missing"), std::string::npos);
    AddDisk(kHwmonClass, "hwmon3", "36500");
    values = CyclesUntilALook();
    EXPECT_DOUBLE_EQ(values.temp[3], 36.5);
    EXPECT_TRUE(source_->Has(ChannelKind::Temp, 3));
    EXPECT_FALSE(source_->Unread(ChannelKind::Temp, 3));
    ASSERT_EQ(told_.lines.size(), 2u);
    EXPECT_NE(told_.lines[1].find("nvme-pci-0100 is back"), std::string::npos);
}

// A device that comes back without the input the channel had is not back for that
// channel: it waits on, and is not read from a stale input.
TEST_F(HwmonVanishingDeviceTest, ADiskBackWithoutItsInputLeavesTheChannelWaiting) {
    KELVORA_INSIDE_NAMESPACE();
    Cycle();
    RemoveDisk(kHwmonClass, "hwmon2");
    CyclesUntilALook();
    const fs::path nvme = AddDevice(kHwmonClass, "hwmon4", "pci", "0000:01:00.0", "nvme");
    WriteFile(nvme / "temp2_input", "30000");
    const ChannelValues values = CyclesUntilALook();
    EXPECT_DOUBLE_EQ(values.temp[3], 0.0);
    EXPECT_TRUE(source_->Unread(ChannelKind::Temp, 3));
    EXPECT_FALSE(source_->Has(ChannelKind::Temp, 3));
}

// With every mapped device there, a cycle neither lists the devices again nor allocates,
// however many cycles pass.
TEST_F(HwmonVanishingDeviceTest, CyclesWithEveryDeviceThereAllocateNothing) {
    KELVORA_INSIDE_NAMESPACE();
    test::AllocationCounter counter;
    for (int n = 0; n < 3 * HwmonChannelSource::kCyclesBetweenLooks; ++n)
        Cycle();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(told_.lines.empty());
}

}  // namespace
}  // namespace kelvora::linux_platform
