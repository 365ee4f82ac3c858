#pragma once

namespace kelvora {

// The system's power notifications, as the program sees them.
enum class PowerEvent { None, Suspend, Resume };

// Suspend and shutdown requests, and the notifications that the machine is about
// to sleep or has woken up.
class Power {
  public:
    virtual ~Power() = default;
    // Asks the system to suspend; false when it refused.
    virtual bool Suspend() = 0;
    // Asks for the right to shut the machine down (where the system grants it per
    // process); the result is not reported.
    virtual void EnableShutdownPrivilege() = 0;
    // Asks the system to power off, closing applications without asking them; false
    // when it refused.
    virtual bool ForcedPowerOff() = 0;
    // Takes the next pending notification; false when there is none.
    virtual bool PollEvent(PowerEvent& event) = 0;
    // A descriptor that becomes readable when a notification may be pending, or -1.
    virtual int EventFd() { return -1; }
};

}  // namespace kelvora
