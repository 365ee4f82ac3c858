#pragma once
#include <unistd.h>

#include <memory>

#include "app/options.h"
#include "app/portless_seams.h"
#include "app/program_registry.h"
#include "platform/linux/hwmon_channel_source.h"
#include "platform/linux/nonblocking_output.h"
#include "platform/platform.h"
#include "sim/port_space.h"

namespace kelvora {

// The seams of a run on the kernel's sensors (--hwmon): the channels come from
// libsensors, mapped as the registry file of its own says (hwmon.reg), the CPU from
// CPUID; no port is touched (PortlessSeams).
class HwmonHost {
  public:
    // Opens libsensors, lists the devices and maps the channels; null, with one line on
    // stderr, when libsensors cannot start or the machine publishes no hwmon device.
    static std::unique_ptr<HwmonHost> OpenOrSay(const Options& o, RegistryUse use);
    HwmonHost(const HwmonHost&) = delete;
    HwmonHost& operator=(const HwmonHost&) = delete;

    Platform Seams();
    // Puts this machine's channels, CPU, settings, language and logs into the seams of
    // a run on the virtual clock, whose clock, speaker ports and power stay its own.
    void LendTo(Platform& p);
    linux_platform::HwmonChannelSource& Source() { return *source_; }
    sim::PortSpace& Ports() { return seams_.Ports(); }

  private:
    HwmonHost(const Options& o, RegistryUse use) : registry_(o, use) {}

    ProgramRegistry registry_;
    // Where the source says that a device went away or came back: one line each on
    // stderr, never waiting for its reader.
    linux_platform::NonBlockingOutput deviceLines_{STDERR_FILENO, 4096};
    std::unique_ptr<linux_platform::HwmonChannelSource> source_;
    PortlessSeams seams_;
};

}  // namespace kelvora
