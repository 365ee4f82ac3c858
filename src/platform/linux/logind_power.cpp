/*
 * Sends suspend and power-off requests to logind over one system bus connection and queues its
 * sleep signals as events. The constructor subscribes OnPrepareForSleep; PollEvent drives the bus,
 * whose processing runs that callback and so fills pending_. A null bus_ stands for "no
 * connection" and is checked before each request or poll.
 */
#include "platform/linux/logind_power.h"

#include <systemd/sd-bus.h>

namespace kelvora::linux_platform {

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

}  // namespace

LogindPower::LogindPower(const char* library) : sd_(library) {
    if (!sd_.Loaded())
        return;
    if (sd_.open_system(&bus_) < 0) {
        bus_ = nullptr;
        return;
    }
    sd_.match_signal(bus_, &slot_, kService, kPath, kManager, "PrepareForSleep",
                     &LogindPower::OnPrepareForSleep, this);
}

LogindPower::~LogindPower() {
    if (!sd_.Loaded())
        return;
    // The subscription is released before the connection it belongs to.
    sd_.slot_unref(slot_);
    sd_.flush_close_unref(bus_);
}

int LogindPower::OnPrepareForSleep(sd_bus_message* m, void* self, sd_bus_error*) {
    LogindPower& power = *static_cast<LogindPower*>(self);
    int sleeping = 0;
    if (power.sd_.message_read(m, "b", &sleeping) < 0)
        return 0;
    // logind sends true before the machine sleeps and false after it wakes.
    power.pending_.push_back(sleeping != 0 ? PowerEvent::Suspend : PowerEvent::Resume);
    return 0;
}

bool LogindPower::Call(const char* method) {
    if (bus_ == nullptr)
        return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // Not interactive: no password prompt; the answer is logind's (and polkit's).
    const int r = sd_.call_method(bus_, kService, kPath, kManager, method, &error, &reply, "b", 0);
    // Error and reply are released whether the call succeeded or not.
    sd_.error_free(&error);
    sd_.message_unref(reply);
    return r >= 0;
}

bool LogindPower::Suspend() {
    return Call("Suspend");
}

// logind's power-off does not ask the applications: their sessions are ended.
bool LogindPower::ForcedPowerOff() {
    return Call("PowerOff");
}

// Hands out one event per call. Repeat it until it returns false: events waiting in pending_ do
// not make the descriptor readable.
bool LogindPower::PollEvent(PowerEvent& event) {
    // Stops once an event is queued or the bus has nothing left to process.
    while (bus_ != nullptr && pending_.empty() && sd_.process(bus_, nullptr) > 0) {
    }
    if (pending_.empty())
        return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

int LogindPower::EventFd() {
    return bus_ == nullptr ? -1 : sd_.get_fd(bus_);
}

}  // namespace kelvora::linux_platform
