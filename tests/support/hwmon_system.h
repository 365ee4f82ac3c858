#pragma once
// A System whose channels come from libsensors, on the machine's hwmon devices (a fake
// tree, inside hwmon-tree), for the tests and benchmarks of a monitor cycle on them.
#include <memory>
#include <string>

#include "app/start_up.h"
#include "platform/linux/hwmon_channel_source.h"
#include "support/sim_system.h"

namespace kelvora::test {

// Sixteen inputs of tests/fixtures/hwmon/server.tree: the NCT6779D's first nine
// voltages, its SYSTIN, the first package, the NVMe and SATA disks, three fans.
inline linux_platform::HwmonMapping ServerTreeMapping() {
    linux_platform::HwmonMapping m;
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        m.volt[ch] = "nct6779-isa-0290/in" + std::to_string(ch);
    m.temp[0] = "nct6779-isa-0290/temp1";
    m.temp[1] = "coretemp-isa-0000/temp1";
    m.temp[2] = "nvme-pci-5e00/temp1";
    m.temp[3] = "drivetemp-scsi-0-0/temp1";
    m.fan[0] = "nct6779-isa-0290/fan1";
    m.fan[1] = "nct6779-isa-0290/fan2";
    m.fan[2] = "nct6779-isa-0290/fan4";
    return m;
}

// The program's state on the hwmon source, started up to its limits as a run starts
// (the board behind the System is the simulator's, whose ports the start-up leaves
// alone on a source of its own). Null `source`, with `error` saying why, when
// libsensors cannot be opened. The System reads the source; this object owns it.
struct HwmonSystem {
    explicit HwmonSystem(const linux_platform::HwmonMapping& mapping) : sim("demo") {
        source = linux_platform::HwmonChannelSource::Open(mapping, error);
        if (source == nullptr)
            return;
        sim->source = ChannelSourcePtr(source.get(), ChannelSourceDeleter(false));
        StartUpThrough(*sim, StartUpStep::Limits);
    }
    std::string error;
    std::unique_ptr<linux_platform::HwmonChannelSource> source;
    SimSystem sim;
};

}  // namespace kelvora::test
