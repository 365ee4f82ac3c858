/*
 * Builds an SMBus host from its board file node and attaches it to the machine's ports. The type
 * is resolved first because the port checks need the set's window offset. The code relies on Fail
 * not returning: ReadFault ends with it, and the register set is dereferenced after it.
 */
#include <memory>
#include <string>

#include "sim/board_devices.h"
#include "sim/smbus_host_model.h"

namespace kelvora::sim {

namespace {

struct FaultName {
    const char* name;
    SmbusHostFault fault;
};

// A name added here also belongs in the error text of ReadFault.
constexpr FaultName kFaults[] = {
    {"none", SmbusHostFault::None},
    {"never_idle", SmbusHostFault::NeverIdle},
    {"never_busy", SmbusHostFault::NeverBusy},
    {"stuck_error", SmbusHostFault::StuckError},
};

SmbusHostFault ReadFault(const BoardNode& node) {
    if (!node.Has("fault"))
        return SmbusHostFault::None;
    const BoardNode f = node.At("fault");
    const std::string name = f.String();
    for (const FaultName& entry : kFaults) {
        if (name == entry.name)
            return entry.fault;
    }
    f.Fail("fault must be \"none\", \"never_idle\", \"never_busy\" or \"stuck_error\"");
}

uint16_t ReadBase(Machine& m, const BoardNode& node, const SmbusHostRegisterSet& set) {
    const BoardNode b = node.At("base");
    const uint16_t base = b.U16();
    // Discovery masks the base with 0xFFF0: a host elsewhere could never be reached.
    if ((base & 0x0F) != 0)
        b.Fail("the base must be a multiple of 0x10");
    // Kept wider than 16 bits so that an overrun shows: base 0xFFF0 with a window of 0x10 ends at
    // 0x1000F and is refused.
    const unsigned first = base + set.window;
    if (first + 0x0F > 0xFFFF)
        b.Fail("the host's registers would run past port 0xFFFF");
    // Checked here because Claim would silently take the ports over from the earlier device.
    for (unsigned p = first; p <= first + 0x0F; ++p) {
        if (m.ports.DeviceAt(static_cast<uint16_t>(p)) != nullptr) {
            b.Fail("the host's registers overlap ports already in use");
        }
    }
    return base;
}

}  // namespace

void AddSmbusHost(Machine& m, const BoardNode& node) {
    node.Only({"type", "base", "fault", "id"});
    const BoardNode type = node.At("type");
    const SmbusHostRegisterSet* set = FindSmbusHostRegisterSet(type.String().c_str());
    if (set == nullptr)
        type.Fail("type must be \"piix4\", \"ich\", \"ali\" or \"amd\"");
    const uint16_t base = ReadBase(m, node, *set);
    const SmbusHostFault fault = ReadFault(node);
    auto host = std::make_unique<SmbusHostModel>(*set, m.smbus, fault);
    // The machine takes ownership of the host, since the port space keeps only a plain pointer to
    // it.
    m.Own(std::move(host), ReadDeviceId(m, node)).Attach(m.ports, base);
}

}  // namespace kelvora::sim
