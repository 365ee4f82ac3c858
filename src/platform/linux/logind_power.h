#pragma once
#include <systemd/sd-bus.h>

#include <deque>

#include "platform/linux/sd_bus_library.h"
#include "platform/power.h"

namespace kelvora::linux_platform {

// Suspend and power-off through systemd-logind on the system bus, and its
// PrepareForSleep signal as the suspend and resume notifications. Without a system
// bus, or without libsystemd (which only this object loads), every request is
// refused and no notification comes.
class LogindPower : public Power {
  public:
    explicit LogindPower(const char* library = SdBusLibrary::kSoname);
    ~LogindPower() override;
    LogindPower(const LogindPower&) = delete;
    LogindPower& operator=(const LogindPower&) = delete;

    bool Suspend() override;
    // logind decides who may power off (polkit); there is nothing to ask for first.
    void EnableShutdownPrivilege() override {}
    bool ForcedPowerOff() override;
    bool PollEvent(PowerEvent& event) override;
    int EventFd() override;

  private:
    bool Call(const char* method);
    static int OnPrepareForSleep(sd_bus_message* m, void* self, sd_bus_error* error);

    SdBusLibrary sd_;
    sd_bus* bus_ = nullptr;
    sd_bus_slot* slot_ = nullptr;
    std::deque<PowerEvent> pending_;
};

}  // namespace kelvora::linux_platform
