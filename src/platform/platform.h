#pragma once

namespace kelvora {

class PortIo;
class IoPrivilege;
class NamedMutexFactory;
class Cpuid;
class RegistryStore;
class Language;
class Notifier;
class Clock;
class Launcher;
class Power;
class SingleInstance;
class EventTrace;
class LogOpener;
class ChannelSource;
class TextOutput;
class PortClaims;

// The seams through which the program's subsystems reach the outside world. The
// objects are owned elsewhere (the simulated machine, the Linux platform, or a test)
// and outlive the System that points at them.
struct Platform {
    PortIo* ports = nullptr;
    IoPrivilege* io = nullptr;
    NamedMutexFactory* mutexes = nullptr;
    Cpuid* cpuid = nullptr;
    RegistryStore* registry = nullptr;
    Language* language = nullptr;
    Notifier* notifier = nullptr;
    Clock* clock = nullptr;
    Launcher* launcher = nullptr;
    Power* power = nullptr;
    SingleInstance* instance = nullptr;
    EventTrace* trace = nullptr;  // null unless tracing
    LogOpener* logs = nullptr;    // null: the logs cannot be opened
    // Where the channels are read: null, the board's monitor chip and SMBus sensors
    // found through the ports; else a source the platform found (the kernel's sensors).
    ChannelSource* channels = nullptr;
    // Where the monitor tells the user, in whole lines, what it finds on its own while
    // it runs (no reading for many cycles): standard error; null, nowhere.
    TextOutput* warnings = nullptr;
    // Which kernel driver holds the ports the program is about to touch: null, none
    // (a simulated board, or a source that touches no port).
    PortClaims* claims = nullptr;
};

}  // namespace kelvora
