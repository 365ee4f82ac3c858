#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cpuid.h"
#include "platform/io_privilege.h"
#include "platform/language.h"
#include "platform/log_opener.h"
#include "platform/named_mutex.h"
#include "platform/notifier.h"
#include "platform/platform.h"
#include "platform/registry_store.h"
#include "sim/machine.h"

namespace kelvora::sim {

// Port privilege as the board's platform gives it: the 9x family needs nothing, the
// NT family needs the port driver, which a board may lack.
class SimIoPrivilege : public IoPrivilege {
  public:
    explicit SimIoPrivilege(const Machine& m) : machine_(m) {}
    int PlatformId() override { return machine_.platformId; }
    int MajorVersion() override { return machine_.ntMajor; }
    bool ObtainPortAccess(std::string& why) override;

  private:
    const Machine& machine_;
};

// The board's processor: no CPUID at all when the board names none.
class SimCpuid : public Cpuid {
  public:
    explicit SimCpuid(const Machine& m) : machine_(m) {}
    bool IdFlagToggles() override { return machine_.cpu.has_value(); }
    CpuidRegs Query(uint32_t leaf) override;

  private:
    const Machine& machine_;
};

// Locks inside one process: the simulated machine has one program on it.
class LocalMutexFactory : public NamedMutexFactory {
  public:
    std::unique_ptr<NamedMutex> Create(const std::string& name) override;
};

// Messages go to stderr (the tool and console front ends) and are kept for tests.
class RecordingNotifier : public Notifier {
  public:
    explicit RecordingNotifier(bool print = true) : print_(print) {}
    bool MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                    MessageButtons buttons) override;
    std::vector<std::string> shown;  // "caption: text"

  private:
    bool print_;
};

// A fixed language identifier.
class FixedLanguage : public Language {
  public:
    explicit FixedLanguage(uint16_t id) : id_(id) {}
    uint16_t UserDefaultLangId() override { return id_; }

  private:
    uint16_t id_;
};

// The seams of a simulated machine. The registry, the language and the mutexes may be
// replaced by the caller before platform() is used (the program shares its simulated
// runs' mutexes with other processes through lock files; tests keep them local).
class SimPlatform {
  public:
    explicit SimPlatform(Machine& m, bool printMessages = true);
    Platform platform();

    Machine& machine;
    SimIoPrivilege io;
    SimCpuid cpuid;
    LocalMutexFactory localMutexes;
    RecordingNotifier notifier;
    FixedLanguage defaultLanguage{0x0409};
    RegistryStore* registry = nullptr;
    Language* language = &defaultLanguage;
    NamedMutexFactory* mutexes = &localMutexes;
    LogOpener* logs = nullptr;  // none: the logs cannot be opened
};

}  // namespace kelvora::sim
