#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/io_privilege.h"
#include "sim/pci_bus.h"
#include "sim/port_space.h"
#include "sim/smbus_bus.h"
#include "sim/timeline.h"

namespace kelvora::sim {

// Anything a board places in the machine. Devices are owned by the machine.
class Device {
  public:
    virtual ~Device() = default;
};

struct CpuSpec {
    std::string vendor;  // 12 characters
    uint32_t signature = 0;
};

// A registry value the board places before start-up where absent.
struct RegistryPreset {
    std::string name;
    bool isString = false;
    uint32_t dword = 0;
    std::string text;
    // Not empty for a REG_BINARY value: TempUnits' byte, a VoltNominal's double.
    std::vector<uint8_t> binary;
};

// One simulated machine, as a board file describes it.
class Machine {
  public:
    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    std::string name;
    int platformId = kPlatformNt;
    int ntMajor = 5;
    bool giveio = true;
    std::optional<CpuSpec> cpu;  // none: the processor has no CPUID
    std::vector<RegistryPreset> registry;
    std::vector<TimelineEntry> timeline;  // in time order
    int suspendSeconds = 10;              // how long a simulated suspend sleeps

    PortSpace ports;
    PciBus pci;
    SmbusBus smbus;

    // Takes ownership; `id` (may be empty) names the device for the board timeline.
    template <typename T>
    T& Own(std::unique_ptr<T> device, const std::string& id = {}) {
        T& ref = *device;
        if (!id.empty())
            named_[id] = device.get();
        devices_.push_back(std::move(device));
        return ref;
    }
    Device* Named(const std::string& id) const;

  private:
    std::vector<std::unique_ptr<Device>> devices_;
    std::map<std::string, Device*> named_;
};

}  // namespace kelvora::sim
