#pragma once

namespace kelvora {

class PortIo;
class IoPrivilege;
class NamedMutexFactory;
class Cpuid;
class RegistryStore;
class Language;
class Notifier;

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
};

}  // namespace kelvora
