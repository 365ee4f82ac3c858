/*
 * Turns the device entries of a board description into simulated devices. Each Add function reads
 * the location its kind of entry needs and packs it into a ChipPlacement; BuildChip then finds the
 * chip by name, checks that it may sit there and calls its builder. SMBus entries can also become
 * a plain register slave, which is filled from the entry before the machine takes it over.
 */
#include <string>

#include "sim/board_devices.h"
#include "sim/chips/catalog.h"
#include "sim/generic_slave.h"

namespace kelvora::sim {

namespace {

const char* PlaceName(ChipPlace p) {
    switch (p) {
        case ChipPlace::Isa:
            return "an ISA base";
        case ChipPlace::Smbus:
            return "the SMBus";
        case ChipPlace::SuperIo:
            return "a Super-I/O configuration port";
        case ChipPlace::PciMonitor:
            return "a PCI function";
    }
    return "";
}

// The monitor list is searched first, so it wins if a name is in both. The pointer refers to the
// list's own entry.
const ChipEntry* FindChip(const std::string& name) {
    for (const auto* list : {&MonitorChipEntries(), &OtherChipEntries()}) {
        for (const ChipEntry& e : *list) {
            if (name == e.name)
                return &e;
        }
    }
    return nullptr;
}

void BuildChip(Machine& m, const BoardNode& entry, const ChipPlacement& at) {
    const BoardNode chip = entry.At("chip");
    const std::string name = chip.String();
    // Both checks rely on Fail not returning, because e is used straight after them.
    const ChipEntry* e = FindChip(name);
    if (e == nullptr)
        chip.Fail("unknown chip \"" + name + "\" (docs/boards.md lists the chips)");
    if ((e->places & PlaceBit(at.place)) == 0) {
        chip.Fail(name + " cannot sit on " + PlaceName(at.place));
    }
    e->build(m, entry, at);
}

void BuildGenericSlave(Machine& m, const BoardNode& entry, uint8_t address) {
    entry.Only({"address", "chip", "id", "registers", "words"});
    auto slave = std::make_unique<GenericSlave>();
    // One generic lambda serves both tables: the cast follows the element type and max bounds the
    // value. A missing key leaves the table at zero.
    auto fill = [&](const char* key, auto& table, int64_t max) {
        if (!entry.Has(key))
            return;
        entry.At(key).ForEachMember([&](const std::string& k, const BoardNode& v) {
            int64_t reg = 0;
            if (!ParseIntegerText(k, reg) || reg < 0 || reg > 0xFF)
                v.Fail("not a command number");
            table[static_cast<size_t>(reg)] =
                static_cast<typename std::decay_t<decltype(table)>::value_type>(v.Integer(0, max));
        });
    };
    fill("registers", slave->bytes, 0xFF);
    fill("words", slave->words, 0xFFFF);
    // The reference stays good after the move, since only ownership changes hands and the object
    // stays where it is.
    GenericSlave& s = m.Own(std::move(slave), ReadDeviceId(m, entry));
    m.smbus.Attach(address, &s);
}

}  // namespace

void AddSmbusDevice(Machine& m, const BoardNode& entry) {
    const BoardNode addr = entry.At("address");
    const auto address = static_cast<uint8_t>(addr.Integer(0, 0x7F));
    if (m.smbus.At(address) != nullptr)
        addr.Fail("two SMBus devices at the same address");
    // An entry without a chip counts as generic. This is decided before BuildChip, so the catalog
    // is not searched for that name.
    if (!entry.Has("chip") || entry.At("chip").String() == "generic") {
        BuildGenericSlave(m, entry, address);
        return;
    }
    BuildChip(m, entry, ChipPlacement{ChipPlace::Smbus, address, nullptr});
}

void AddIsaDevice(Machine& m, const BoardNode& entry) {
    const auto base = entry.At("base").U16();
    BuildChip(m, entry, ChipPlacement{ChipPlace::Isa, base, nullptr});
}

void AddSuperIoDevice(Machine& m, const BoardNode& entry) {
    const BoardNode port = entry.At("port");
    const auto p = port.U16();
    if (p != 0x2E && p != 0x4E)
        port.Fail("a Super-I/O configuration port is 0x2E or 0x4E");
    BuildChip(m, entry, ChipPlacement{ChipPlace::SuperIo, p, nullptr});
}

// The function itself is the location, so the address is 0 and the pointer is set, the reverse of
// the other places.
void AddPciMonitor(Machine& m, PciFunction& function, const BoardNode& node) {
    BuildChip(m, node, ChipPlacement{ChipPlace::PciMonitor, 0, &function});
}

}  // namespace kelvora::sim
