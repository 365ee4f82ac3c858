/*
 * Turns one board entry into a monitor chip that answers on the ISA bus or the SMBus. The chip
 * arrives already powered on; the board's registers, then banks, then inputs are laid over those
 * values, so a later group wins where two touch the same byte. The machine then takes ownership,
 * and only after that are ports or addresses claimed, because the bus is handed a bare pointer.
 */
#include "sim/chips/monitor_placement.h"
#include "sim/board_devices.h"

#include <cstdio>
#include <map>
#include <string>

#include "sim/chips/board_values.h"
#include "sim/chips/isa_pair.h"
#include "sim/chips/subclient_source.h"

namespace kelvora::sim {

namespace {

// Exactly one of the four key lists applies. The bus decides between base and address, and banks
// is listed just for a chip that has them, so on other parts it counts as an unknown key.
void CheckKeys(const BoardNode& entry, bool isa, bool banks) {
    if (isa && banks)
        entry.Only({"base", "chip", "id", "registers", "banks", "inputs"});
    if (isa && !banks)
        entry.Only({"base", "chip", "id", "registers", "inputs"});
    if (!isa && banks)
        entry.Only({"address", "chip", "id", "registers", "banks", "inputs"});
    if (!isa && !banks)
        entry.Only({"address", "chip", "id", "registers", "inputs"});
}

unsigned RegisterNumber(const BoardNode& place, const std::string& key) {
    int64_t reg = 0;
    // The key is parsed into 64 bits and range-checked before the cast, so 0x124 is refused
    // instead of wrapping to register 0x24.
    if (!ParseIntegerText(key, reg) || reg < 0 || reg > 0xFF) {
        place.Fail("\"" + key + "\" is not a register number (0 to 0xFF)");
    }
    return static_cast<unsigned>(reg);
}

void ReadRegisters(MonitorChip& chip, const BoardNode& node) {
    node.ForEachMember([&](const std::string& key, const BoardNode& v) {
        const unsigned reg = RegisterNumber(v, key);
        if (!chip.HasRegister(reg)) {
            v.Fail("the " + std::string(chip.Design().name) + " has no register " + Hex(reg));
        }
        const auto r = static_cast<uint8_t>(reg);
        chip.SetRaw(r, static_cast<uint32_t>(v.Integer(0, chip.RegisterLimit(r))));
    });
}

void ReadBanks(MonitorChip& chip, const BoardNode& node) {
    node.ForEachMember([&](const std::string& bankKey, const BoardNode& bank) {
        int64_t b = 0;
        if (!ParseIntegerText(bankKey, b) || b < 1 || b > 7)
            bank.Fail("a bank is 1 to 7");
        bank.ForEachMember([&](const std::string& key, const BoardNode& v) {
            const unsigned reg = RegisterNumber(v, key);
            if (!chip.SetBankRegister(static_cast<unsigned>(b), reg, v.U8())) {
                v.Fail("the " + std::string(chip.Design().name) + " has no register " + Hex(reg) +
                       " in bank " + bankKey + " (banked registers are 0x50 to 0x5F)");
            }
        });
    });
}

void ReadInputs(MonitorChip& chip, const BoardNode& node) {
    std::map<unsigned, std::string> taken;  // raw register -> input feeding it
    node.ForEachMember([&](const std::string& name, const BoardNode& v) {
        const InputDef* s = chip.FindInput(name);
        if (s == nullptr) {
            // s is dereferenced below, so this relies on Fail not returning.
            v.Fail("the " + std::string(chip.Design().name) + " has no input \"" + name +
                   "\" (its inputs: " + chip.InputNames() + ")");
        }
        // Two names may stand for one raw byte, where the second would silently overwrite the
        // first. An untagged input at register 0x24 gets key 0x24; a tag goes above the register
        // number, and a Special input is keyed by its tag alone, counted from 0x100.
        const unsigned where =
            s->conv == Conv::Special ? 0x100u + s->special : s->reg | (s->special << 8);
        auto [it, fresh] = taken.emplace(where, name);
        if (!fresh)
            v.Fail("inputs \"" + it->second + "\" and \"" + name + "\" share one register");
        chip.SetInput(name, v.Number());
        CheckShowable(v, chip, chip.Design().name, name, v.Number());
    });
}

void PlaceOnIsa(Machine& m, const BoardNode& entry, MonitorChip& chip, uint16_t base) {
    const BoardNode where = entry.At("base");
    // Base 0x290 puts the pair at 0x295 and 0x296; the largest base, 0xFFF8, ends at 0xFFFE, still
    // within 16 bits.
    if ((base & 7) != 0 || base > 0xFFF8)
        where.Fail("an ISA monitor base is a multiple of 8");
    for (unsigned p = base + 5u; p <= base + 6u; ++p) {
        if (m.ports.DeviceAt(static_cast<uint16_t>(p)) != nullptr) {
            where.Fail("port " + Hex(p) + " is already taken by another device");
        }
    }
    IsaPair& pair = m.Own(std::make_unique<IsaPair>(chip, base));
    m.ports.Claim(static_cast<uint16_t>(base + 5), static_cast<uint16_t>(base + 6), &pair);
}

void PlaceOnSmbus(Machine& m, const BoardNode& entry, MonitorChip& chip, uint8_t address) {
    m.smbus.Attach(address, &chip);
    auto* source = dynamic_cast<SubclientSource*>(&chip);
    if (source == nullptr)
        return;
    for (int i = 0; i < source->SubclientCount(); ++i) {
        uint8_t sub = 0;
        if (!source->SubclientAddress(i, sub))
            continue;
        // The chip itself is attached by now, as are its earlier sub-clients, so a clash with one
        // of them is caught here too.
        if (m.smbus.At(sub) != nullptr) {
            entry.Fail("the " + std::string(chip.Design().name) + "'s sub-client address " +
                       Hex(sub) + " (from register " + Hex(source->SubclientAddressRegister()) +
                       ") is already taken on the SMBus");
        }
        WinbondSubclient& s = m.Own(source->MakeSubclient(i));
        m.smbus.Attach(sub, &s);
    }
}

}  // namespace

void PlaceMonitorChip(Machine& m, const BoardNode& entry, const ChipPlacement& at,
                      std::unique_ptr<MonitorChip> chip) {
    const bool isa = at.place == ChipPlace::Isa;
    CheckKeys(entry, isa, chip->HasBanks());
    // Done before the registers are read, so a board's own value for 0x48 is applied after this
    // one.
    if (!isa)
        chip->SetSmbusAddress(static_cast<uint8_t>(at.where));
    if (entry.Has("registers"))
        ReadRegisters(*chip, entry.At("registers"));
    if (entry.Has("banks"))
        ReadBanks(*chip, entry.At("banks"));
    if (entry.Has("inputs"))
        ReadInputs(*chip, entry.At("inputs"));
    // chip is empty after the move, so the rest works on placed. Sub-client addresses come from a
    // chip register, which is why placement has to follow the register values above.
    MonitorChip& placed = m.Own(std::move(chip), ReadDeviceId(m, entry));
    if (isa) {
        PlaceOnIsa(m, entry, placed, at.where);
    } else {
        PlaceOnSmbus(m, entry, placed, static_cast<uint8_t>(at.where));
    }
}

}  // namespace kelvora::sim
