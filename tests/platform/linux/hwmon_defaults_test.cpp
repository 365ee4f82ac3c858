/*
 * Checks how DefaultHwmonMapping picks an input for each voltage, temperature and fan channel from
 * a list of devices. The devices are plain HwmonDevice values built in memory by small helpers, so
 * the tests need neither sysfs nor a sensors tree. Each list goes through DefaultHwmonMapping, and
 * Mapped flattens the result into strings that are compared whole. An expected list therefore also
 * states which channels must stay unmapped, simply by not naming them.
 */
#include "platform/linux/hwmon_defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvora::linux_platform {
namespace {

// Without a label the input's name stands in for it, as libsensors does, so an unlabelled in1
// reaches the mapping as "in1" and not as an empty label.
HwmonInput Volt(const char* name, const char* label = nullptr) {
    return {name, label != nullptr ? label : name, ChannelKind::Volt};
}
HwmonInput Temp(const char* name, const char* label = nullptr) {
    return {name, label != nullptr ? label : name, ChannelKind::Temp};
}
// Fans take no label because the expected fans follow from the listed order alone.
HwmonInput Fan(const char* name) {
    return {name, name, ChannelKind::Fan};
}

// The name matters beyond identification: the cases expect the same label to count on one driver's
// device and not on another's. It also becomes the part before the slash in a mapped channel.
HwmonDevice Device(const std::string& name, std::vector<HwmonInput> inputs) {
    return {name, std::move(inputs)};
}

// The mapped channels, "volt0=CHIP/INPUT", in the registry's order.
std::vector<std::string> Mapped(const HwmonMapping& m) {
    std::vector<std::string> mapped;
    // Generic over the channel container, so one lambda serves the three kinds even if their
    // arrays differ in type or length.
    const auto add = [&](const char* kind, const auto& channels) {
        for (size_t ch = 0; ch < channels.size(); ++ch) {
            // An empty string marks an unmapped channel. Skipping it while keeping the index in
            // the text lets gaps show: volt0 followed by volt3 means channels 1 and 2 have no
            // input.
            if (!channels[ch].empty())
                mapped.push_back(kind + std::to_string(ch) + "=" + channels[ch]);
        }
    };
    // Expected lists must follow this order of voltages, temperatures, fans, which differs from a
    // device's own listing, where the fans come before the temperatures.
    add("volt", m.volt);
    add("temp", m.temp);
    add("fan", m.fan);
    return mapped;
}

// The inputs libsensors lists for each device: a device's voltages, then its fans,
// then its temperatures; the labels as the drivers and Debian's sensors3.conf give them.
HwmonDevice Nct6796() {
    // Holds more than the mapping may use: a fourth fan, rails such as AVCC and 3VSB that get no
    // channel, and a CPUTIN that must yield to the CPU's own sensor when k10temp is present.
    return Device(
        "nct6796-isa-0290",
        {Volt("in0", "Vcore"), Volt("in1"), Volt("in2", "AVCC"), Volt("in3", "+3.3V"), Volt("in4"),
         Volt("in5"), Volt("in6"), Volt("in7", "3VSB"), Volt("in8", "Vbat"), Volt("in9"),
         Fan("fan1"), Fan("fan2"), Fan("fan3"), Fan("fan4"), Temp("temp1", "SYSTIN"),
         Temp("temp2", "CPUTIN"), Temp("temp3", "AUXTIN0"), Temp("temp7", "PECI Agent 0")});
}
HwmonDevice Amdgpu() {
    // Of the three temperatures only "edge" is expected on channel temp2. The fan gets a channel
    // only if fewer than three fans are listed before it.
    return Device("amdgpu-pci-0300",
                  {Volt("in0", "vddgfx"), Volt("in1", "vddnb"), Fan("fan1"), Temp("temp1", "edge"),
                   Temp("temp2", "junction"), Temp("temp3", "mem")});
}
HwmonDevice Nvme() {
    // "Composite" is the one expected on temp3; "Sensor 1" is there to be passed over.
    return Device("nvme-pci-0100", {Temp("temp1", "Composite"), Temp("temp2", "Sensor 1")});
}
HwmonDevice Acpitz() {
    // Its single unlabelled temperature is a fallback for temp0: the laptop uses it, the desktop
    // prefers the Super-I/O's SYSTIN although this device is listed first.
    return Device("acpitz-acpi-0", {Temp("temp1")});
}

// The order of devices is part of the input, since fans are numbered across them as listed; mapped
// must be in the order Mapped produces.
struct Machine {
    const char* what;
    std::vector<HwmonDevice> devices;
    std::vector<std::string> mapped;
};

// Two choices to trace: with Tctl on temp1 and Tdie on temp2 of one k10temp, temp1 maps to
// k10temp-pci-00c3/temp2, so Tdie wins over the earlier entry. With fan2 and fan5 on the Super-I/O
// and fan1 on the graphics card, the channels become fan0, fan1 and fan2 in that order, and the
// dell_smm fan is left out.
TEST(HwmonDefaults, ChoosesTheChannelsOfEachMachine) {
    const Machine machines[] = {
        {"Ryzen desktop: the ACPI zone listed first gives way to the Super-I/O",
         {Acpitz(), Nct6796(),
          Device("k10temp-pci-00c3", {Temp("temp1", "Tctl"), Temp("temp3", "Tccd1")}), Amdgpu(),
          Nvme()},
         {"volt0=nct6796-isa-0290/in0", "volt3=nct6796-isa-0290/in3", "volt8=nct6796-isa-0290/in8",
          "temp0=nct6796-isa-0290/temp1", "temp1=k10temp-pci-00c3/temp1",
          "temp2=amdgpu-pci-0300/temp1", "temp3=nvme-pci-0100/temp1", "fan0=nct6796-isa-0290/fan1",
          "fan1=nct6796-isa-0290/fan2", "fan2=nct6796-isa-0290/fan3"}},
        {"Intel laptop: package temperature, ACPI zone, the ThinkPad's fan",
         {Device("coretemp-isa-0000",
                 {Temp("temp1", "Package id 0"), Temp("temp2", "Core 0"), Temp("temp3", "Core 1")}),
          Acpitz(), Device("thinkpad-isa-0000", {Fan("fan1"), Temp("temp1"), Temp("temp2")}),
          Device("BAT0-acpi-0", {Volt("in0")}), Nvme()},
         {"temp0=acpitz-acpi-0/temp1", "temp1=coretemp-isa-0000/temp1", "temp3=nvme-pci-0100/temp1",
          "fan0=thinkpad-isa-0000/fan1"}},
        {"it87 board labelled in its own spelling; a Zen CPU showing Tctl before Tdie",
         {Device("k10temp-pci-00c3", {Temp("temp1", "Tctl"), Temp("temp2", "Tdie")}),
          Device("it8686-isa-0a40",
                 {Volt("in0", "CPU CORE"), Volt("in1", "DDR"), Volt("in2", "+3.3v"),
                  Volt("in3", "5vcc"), Volt("in4", "12V"), Volt("in5", "-12v"), Volt("in6", "-5V"),
                  Volt("in7", "5vsb"), Volt("in8", "VBAT"), Fan("fan1"), Fan("fan2"),
                  Temp("temp1", "System"), Temp("temp2", "Chipset")})},
         {"volt0=it8686-isa-0a40/in0", "volt2=it8686-isa-0a40/in7", "volt3=it8686-isa-0a40/in2",
          "volt4=it8686-isa-0a40/in3", "volt5=it8686-isa-0a40/in4", "volt6=it8686-isa-0a40/in6",
          "volt7=it8686-isa-0a40/in5", "volt8=it8686-isa-0a40/in8", "temp0=it8686-isa-0a40/temp1",
          "temp1=k10temp-pci-00c3/temp2", "fan0=it8686-isa-0a40/fan1",
          "fan1=it8686-isa-0a40/fan2"}},
        {"zenpower's Tdie; the other spellings of the rails",
         {Device("it8728-isa-0290", {Volt("in0", "vcore"), Volt("in1", "+5V"), Volt("in2", "+12v"),
                                     Volt("in3", "3VCC"), Volt("in4", "+5VSB"), Temp("temp1")}),
          Device("zenpower-pci-00c3",
                 {Volt("in1", "SVI2_Core"), Temp("temp1", "Tdie"), Temp("temp2", "Tctl")})},
         {"volt0=it8728-isa-0290/in0", "volt2=it8728-isa-0290/in4", "volt3=it8728-isa-0290/in3",
          "volt4=it8728-isa-0290/in1", "volt5=it8728-isa-0290/in2", "temp0=it8728-isa-0290/temp1",
          "temp1=zenpower-pci-00c3/temp1"}},
        {"Intel board with a Winbond Super-I/O, its temperatures unnamed: temp1 is its SYSTIN, the "
         "package comes before its CPUTIN; nouveau, a SATA disk",
         {Device("w83627dhg-isa-0290",
                 {Volt("in0", "Vcore"), Volt("in2", "AVCC"), Volt("in3", "+3.3V"),
                  Volt("in7", "3VSB"), Fan("fan1"), Temp("temp1"), Temp("temp2"), Temp("temp3")}),
          Device("coretemp-isa-0000", {Temp("temp1", "Package id 0"), Temp("temp2", "Core 0")}),
          Device("nouveau-pci-0100", {Fan("fan1"), Temp("temp1")}),
          Device("drivetemp-scsi-0-0", {Temp("temp1")})},
         {"volt0=w83627dhg-isa-0290/in0", "volt3=w83627dhg-isa-0290/in3",
          "temp0=w83627dhg-isa-0290/temp1", "temp1=coretemp-isa-0000/temp1",
          "temp2=nouveau-pci-0100/temp1", "temp3=drivetemp-scsi-0-0/temp1",
          "fan0=w83627dhg-isa-0290/fan1", "fan1=nouveau-pci-0100/fan1"}},
        {"Nuvoton Super-I/O alone, its sources moved: SYSTIN and CPUTIN wherever they are",
         {Device("nct6775-isa-0290",
                 {Temp("temp1", "CPUTIN"), Temp("temp2", "AUXTIN"), Temp("temp3", "SYSTIN")})},
         {"temp0=nct6775-isa-0290/temp3", "temp1=nct6775-isa-0290/temp1"}},
        {"Winbond Super-I/O alone: temp2 is its CPUTIN; a Radeon's one temperature",
         {Device("w83627ehf-isa-0290", {Temp("temp1"), Temp("temp2"), Temp("temp3")}),
          Device("k8temp-pci-00c3", {Temp("temp1", "Core0 Temp")}),
          Device("radeon-pci-0100", {Temp("temp1")})},
         {"temp0=w83627ehf-isa-0290/temp1", "temp1=w83627ehf-isa-0290/temp2",
          "temp2=radeon-pci-0100/temp1"}},
        {"fans are the first three in the listed order, across devices",
         {Device("nct6798-isa-0290", {Fan("fan2"), Fan("fan5")}), Amdgpu(),
          Device("dell_smm-isa-0000", {Fan("fan1")})},
         {"temp2=amdgpu-pci-0300/temp1", "fan0=nct6798-isa-0290/fan2", "fan1=nct6798-isa-0290/fan5",
          "fan2=amdgpu-pci-0300/fan1"}},
        {"nothing fits: a Raspberry Pi's unlabelled inputs, names on the wrong drivers",
         {Device("cpu_thermal-virtual-0", {Temp("temp1")}),
          Device("rpi_volt-isa-0000", {Volt("in0")}),
          Device("thinkpad-isa-0000", {Temp("temp1", "SYSTIN"), Temp("temp2", "edge")}),
          Device("iwlwifi_1-virtual-0", {Temp("temp1", "Tdie"), Temp("temp2", "Composite")})},
         {}},
        {"no devices", {}, {}},
    };
    // Comparing whole lists catches an extra mapping as well as a missing one, and the loop goes
    // on after a mismatch, so one run reports every machine that differs.
    for (const Machine& m : machines)
        EXPECT_EQ(Mapped(DefaultHwmonMapping(m.devices)), m.mapped) << m.what;
}

// The rails' labels are compared in any case; the drivers' temperature labels exactly.
TEST(HwmonDefaults, RailLabelsMatchInAnyCaseTemperatureLabelsExactly) {
    // "VCore" and "vBaT" still find their rails. "systin" does not count as SYSTIN, so temp0 stays
    // empty, and "TCTL" does not count as Tctl, so temp1 falls back to the Super-I/O's CPUTIN on
    // temp2.
    const HwmonMapping m = DefaultHwmonMapping(
        {Device("nct6796-isa-0290", {Volt("in0", "VCore"), Volt("in8", "vBaT"),
                                     Temp("temp1", "systin"), Temp("temp2", "CPUTIN")}),
         Device("k10temp-pci-00c3", {Temp("temp1", "TCTL")})});
    EXPECT_EQ(Mapped(m),
              (std::vector<std::string>{"volt0=nct6796-isa-0290/in0", "volt8=nct6796-isa-0290/in8",
                                        "temp1=nct6796-isa-0290/temp2"}));
}

// Channel 1 has no rail label: even an input labelled as another board's second CPU
// voltage stays unmapped, and a label on a temperature maps no voltage.
TEST(HwmonDefaults, ChannelOneAndMismatchedKindsStayUnmapped) {
    // The fan is the control: its mapping shows that the device itself is accepted, so the
    // voltages are left out because of their labels and the "+12V" input because of its kind.
    const HwmonMapping m =
        DefaultHwmonMapping({Device("it8728-isa-0290", {Volt("in1", "Vccp2"), Volt("in2", "VTT"),
                                                        Temp("temp3", "+12V"), Fan("fan1")})});
    EXPECT_EQ(m.volt[1], "");
    EXPECT_EQ(m.volt[5], "");
    // Covers the remaining channels too, among them temp0 to temp3, none of which may pick up the
    // oddly labelled temp3 input.
    EXPECT_EQ(Mapped(m), (std::vector<std::string>{"fan0=it8728-isa-0290/fan1"}));
}

}  // namespace
}  // namespace kelvora::linux_platform
