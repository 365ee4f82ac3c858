#include "platform/linux/logind_power.h"

#include <systemd/sd-bus.h>

namespace kelvora::linux_platform {

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

}  // namespace

LogindPower::LogindPower() {
    if (sd_bus_open_system(&bus_) < 0) {
        bus_ = nullptr;
        return;
    }
    sd_bus_match_signal(bus_, &slot_, kService, kPath, kManager, "PrepareForSleep",
                        &LogindPower::OnPrepareForSleep, this);
}

LogindPower::~LogindPower() {
    sd_bus_slot_unref(slot_);
    sd_bus_flush_close_unref(bus_);
}

int LogindPower::OnPrepareForSleep(sd_bus_message* m, void* self, sd_bus_error*) {
    int sleeping = 0;
    if (sd_bus_message_read(m, "b", &sleeping) < 0)
        return 0;
    static_cast<LogindPower*>(self)->pending_.push_back(sleeping != 0 ? PowerEvent::Suspend
                                                                      : PowerEvent::Resume);
    return 0;
}

bool LogindPower::Call(const char* method) {
    if (bus_ == nullptr)
        return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // Not interactive: no password prompt; the answer is logind's (and polkit's).
    const int r =
        sd_bus_call_method(bus_, kService, kPath, kManager, method, &error, &reply, "b", 0);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return r >= 0;
}

bool LogindPower::Suspend() {
    return Call("Suspend");
}

// logind's power-off does not ask the applications: their sessions are ended.
bool LogindPower::ForcedPowerOff() {
    return Call("PowerOff");
}

bool LogindPower::PollEvent(PowerEvent& event) {
    while (bus_ != nullptr && pending_.empty() && sd_bus_process(bus_, nullptr) > 0) {
    }
    if (pending_.empty())
        return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

int LogindPower::EventFd() {
    return bus_ == nullptr ? -1 : sd_bus_get_fd(bus_);
}

}  // namespace kelvora::linux_platform
