/*
 * Implements the platform interfaces on top of a simulated machine and gathers them into one
 * Platform. Port access and CPUID answers are looked up in the machine at each call, so later
 * changes to it take effect. The Platform points into the SimPlatform and its machine, which must
 * both outlive it.
 */
#include "sim/sim_platform.h"

#include <cstdio>
#include <cstring>

namespace kelvora::sim {

bool SimIoPrivilege::ObtainPortAccess(std::string& why) {
    if (machine_.giveio)
        return true;
    why = "Unable to open giveio.sys driver";
    return false;
}

CpuidRegs SimCpuid::Query(uint32_t leaf) {
    CpuidRegs r;
    if (!machine_.cpu)
        return r;
    const CpuSpec& cpu = *machine_.cpu;
    if (leaf == 0) {
        char v[12] = {};
        // A shorter vendor name is padded with zeros and a longer one is cut at 12 bytes.
        std::memcpy(v, cpu.vendor.data(), cpu.vendor.size() < 12 ? cpu.vendor.size() : 12);
        r.eax = 1;
        // CPUID returns the name in the order EBX, EDX, ECX: "GenuineIntel" splits into "Genu",
        // "ineI" and "ntel".
        std::memcpy(&r.ebx, v, 4);
        std::memcpy(&r.edx, v + 4, 4);
        std::memcpy(&r.ecx, v + 8, 4);
    } else if (leaf == 1) {
        r.eax = cpu.signature;
    }
    return r;
}

namespace {

class LocalMutex : public NamedMutex {
  public:
    // Never blocks, even when already held; it only counts.
    bool Wait() override {
        ++held_;
        return true;
    }
    void Release() override {
        if (held_ > 0)
            --held_;
    }

  private:
    int held_ = 0;
};

}  // namespace

std::unique_ptr<NamedMutex> LocalMutexFactory::Create(const std::string&) {
    return std::make_unique<LocalMutex>();
}

bool RecordingNotifier::MessageBox(const std::string& text, const std::string& caption, MessageIcon,
                                   MessageButtons) {
    shown.push_back(caption + ": " + text);
    if (print_)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return true;
}

SimPlatform::SimPlatform(Machine& m, bool printMessages)
    : machine(m), io(m), cpuid(m), notifier(printMessages) {}

Platform SimPlatform::platform() {
    Platform p;
    p.ports = &machine.ports;
    p.io = &io;
    p.mutexes = mutexes;
    p.logs = logs;
    p.cpuid = &cpuid;
    p.registry = registry;
    p.language = language;
    p.notifier = &notifier;
    return p;
}

}  // namespace kelvora::sim
