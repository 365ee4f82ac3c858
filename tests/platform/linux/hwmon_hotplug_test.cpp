// One hwmon source open while the machine's devices change under it, on the fake
// desktop whose SATA disk goes away and comes back as another hwmonN: the disk's channel
// is unread while it is away and read again when it is back, each told once, and the
// other devices' channels read throughout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/hwmon_channel_source.h"
#include "platform/text_output.h"
#include "support/allocation_counter.h"
#include "support/hwmon_tree.h"

namespace kelvora::linux_platform {
namespace {

constexpr char kDisk[] = "drivetemp-scsi-0-0";

class RecordedLines : public TextOutput {
  public:
    void Write(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

HwmonMapping DesktopMapping() {
    HwmonMapping m;
    m.temp[1] = "k10temp-pci-00c3/temp1";
    m.temp[2] = "nvme-pci-0100/temp1";
    m.temp[3] = std::string(kDisk) + "/temp1";
    return m;
}

ChannelValues Cycle(HwmonChannelSource& source) {
    ChannelValues values;
    source.StartCycle();
    source.ReadVoltsAndFans(values);
    source.ReadTemps(values);
    return values;
}

// As many cycles as pass before the source looks for a missing device again.
ChannelValues CyclesUntilALook(HwmonChannelSource& source) {
    ChannelValues values;
    for (int n = 0; n < HwmonChannelSource::kCyclesBetweenLooks; ++n)
        values = Cycle(source);
    return values;
}

TEST(HwmonHotplug, TheDiskGoesAndComesBackUnderAnotherNumberWhileTheSourceRuns) {
    KELVORA_IN_HWMON_TREE({"disk-hotplug"});
    std::string error;
    std::unique_ptr<HwmonChannelSource> source = HwmonChannelSource::Open(DesktopMapping(), error);
    ASSERT_NE(source, nullptr) << error;
    RecordedLines told;
    source->TellTo(&told);
    ChannelValues values = Cycle(*source);
    EXPECT_DOUBLE_EQ(values.temp[3], 35.0);

    ASSERT_TRUE(test::RemoveHwmonDevice("hwmon2", error)) << error;
    for (int n = 0; n < 2 * HwmonChannelSource::kCyclesBetweenLooks; ++n) {
        values = Cycle(*source);
        EXPECT_TRUE(source->Unread(ChannelKind::Temp, 3)) << n;
        EXPECT_DOUBLE_EQ(values.temp[3], 0.0) << n;
        EXPECT_DOUBLE_EQ(values.temp[1], 61.25) << n;
        EXPECT_DOUBLE_EQ(values.temp[2], 40.85) << n;
    }
    ASSERT_EQ(told.lines.size(), 1u);
    EXPECT_EQ(told.lines[0], std::string("kelvora: the sensor device ") + kDisk +
                                 " is missing; its channels read as absent until it returns\n");
    EXPECT_EQ(source->DeviceNames().find(kDisk), std::string_view::npos);

    ASSERT_TRUE(test::AddHwmonTree("disk-hotplug-return", error)) << error;
    values = CyclesUntilALook(*source);
    EXPECT_FALSE(source->Unread(ChannelKind::Temp, 3));
    EXPECT_DOUBLE_EQ(values.temp[3], 37.0);
    EXPECT_DOUBLE_EQ(values.temp[1], 61.25);
    ASSERT_EQ(told.lines.size(), 2u);
    EXPECT_EQ(told.lines[1], std::string("kelvora: the sensor device ") + kDisk +
                                 " is back; its channels read again\n");
    EXPECT_NE(source->DeviceNames().find(kDisk), std::string_view::npos);
}

// A disk the mapping names that is not there at start: its channel has no input and is
// unread (so the limits keep its check), told once, and taken when the disk appears.
TEST(HwmonHotplug, ADiskMissingAtStartIsTakenWhenItAppears) {
    KELVORA_IN_HWMON_TREE({"disk-hotplug"});
    std::string error;
    ASSERT_TRUE(test::RemoveHwmonDevice("hwmon2", error)) << error;
    std::unique_ptr<HwmonChannelSource> source = HwmonChannelSource::Open(DesktopMapping(), error);
    ASSERT_NE(source, nullptr) << error;
    RecordedLines told;
    source->TellTo(&told);
    EXPECT_FALSE(source->Has(ChannelKind::Temp, 3));
    EXPECT_TRUE(source->Unread(ChannelKind::Temp, 3));
    // A channel whose input its device never had is absent, not waiting.
    HwmonMapping m = DesktopMapping();
    m.temp[0] = "nvme-pci-0100/temp9";
    source->Map(m);
    EXPECT_FALSE(source->Has(ChannelKind::Temp, 0));
    EXPECT_FALSE(source->Unread(ChannelKind::Temp, 0));
    ChannelValues values = Cycle(*source);
    EXPECT_DOUBLE_EQ(values.temp[3], 0.0);
    ASSERT_EQ(told.lines.size(), 1u);
    EXPECT_NE(told.lines[0].find(std::string(kDisk) + " is missing"), std::string::npos);

    ASSERT_TRUE(test::AddHwmonTree("disk-hotplug-return", error)) << error;
    values = CyclesUntilALook(*source);
    EXPECT_TRUE(source->Has(ChannelKind::Temp, 3));
    EXPECT_FALSE(source->Unread(ChannelKind::Temp, 3));
    EXPECT_DOUBLE_EQ(values.temp[3], 37.0);
    ASSERT_EQ(told.lines.size(), 2u);
    EXPECT_NE(told.lines[1].find(std::string(kDisk) + " is back"), std::string::npos);
    EXPECT_FALSE(source->Unread(ChannelKind::Temp, 0));
}

// A device back without the input a channel read from is not back for that channel: it
// waits on, rather than turning into an absent channel whose check the limits would drop.
TEST(HwmonHotplug, ADiskBackWithoutItsInputLeavesItsChannelWaiting) {
    KELVORA_IN_HWMON_TREE({"disk-hotplug"});
    std::string error;
    std::unique_ptr<HwmonChannelSource> source = HwmonChannelSource::Open(DesktopMapping(), error);
    ASSERT_NE(source, nullptr) << error;
    Cycle(*source);
    ASSERT_TRUE(test::RemoveHwmonDevice("hwmon2", error)) << error;
    CyclesUntilALook(*source);
    ASSERT_TRUE(test::AddHwmonTree("disk-hotplug-no-input", error)) << error;
    const ChannelValues values = CyclesUntilALook(*source);
    EXPECT_NE(source->DeviceNames().find(kDisk), std::string_view::npos);
    EXPECT_TRUE(source->Unread(ChannelKind::Temp, 3));
    EXPECT_FALSE(source->Has(ChannelKind::Temp, 3));
    EXPECT_DOUBLE_EQ(values.temp[3], 0.0);
    EXPECT_DOUBLE_EQ(values.temp[1], 61.25);
}

// With every device the mapping names there, the cycles neither list the devices again
// nor allocate, however many pass.
TEST(HwmonHotplug, CyclesWithEveryDeviceThereAllocateNothing) {
    KELVORA_IN_HWMON_TREE({"disk-hotplug"});
    std::string error;
    std::unique_ptr<HwmonChannelSource> source = HwmonChannelSource::Open(DesktopMapping(), error);
    ASSERT_NE(source, nullptr) << error;
    RecordedLines told;
    source->TellTo(&told);
    test::AllocationCounter counter;
    for (int n = 0; n < 3 * HwmonChannelSource::kCyclesBetweenLooks; ++n)
        Cycle(*source);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(told.lines.empty());
}

}  // namespace
}  // namespace kelvora::linux_platform
