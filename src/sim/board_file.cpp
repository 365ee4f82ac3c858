/*
 * Builds a simulated machine from the JSON text of a board. LoadBoardText parses the text, and
 * Build then walks the sections in an order that lets later ones rely on earlier ones: PCI
 * functions before the rules that refer to them, the SMBus host before its slaves, devices before
 * the timeline. Built-in boards take the same path as text from a file. A fault is thrown as a
 * BoardError that names its place, and the caller gets either a whole machine or none.
 */
#include "sim/board_file.h"

#include <strings.h>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include <cstdio>
#include <cstring>

#include "sim/board_devices.h"
#include "sim/board_json.h"
#include "sim/builtin_boards.h"
#include "sim/timeline_reader.h"
#include "text/text_utf8.h"

namespace kelvora::sim {

namespace {

// An absent "platform" leaves the machine's own default in place, while an unknown one is an
// error.
void ReadPlatform(Machine& m, const BoardNode& top) {
    m.name = top.StringOr("name", "");
    if (top.Has("platform")) {
        const BoardNode p = top.At("platform");
        const std::string v = p.String();
        if (v == "nt") {
            m.platformId = kPlatformNt;
        } else if (v == "9x") {
            m.platformId = kPlatform9x;
        } else {
            p.Fail("platform must be \"nt\" or \"9x\"");
        }
    }
    m.ntMajor = static_cast<int>(top.IntegerOr("nt_major", 5, 0, 255));
    m.giveio = top.BoolOr("giveio", true);
}

void ReadCpu(Machine& m, const BoardNode& top) {
    if (!top.Has("cpu"))
        return;
    const BoardNode cpu = top.At("cpu");
    // The text "none" has the same effect as leaving the key out: no CpuSpec is assigned.
    if (cpu.IsString()) {
        if (cpu.String() != "none")
            cpu.Fail("cpu must be an object or \"none\"");
        return;
    }
    cpu.Only({"vendor", "signature"});
    CpuSpec spec;
    const BoardNode vendor = cpu.At("vendor");
    spec.vendor = vendor.String();
    // CPUID returns the vendor as three registers of four bytes, hence exactly 12 characters, as
    // in "GenuineIntel".
    if (spec.vendor.size() != 12)
        vendor.Fail("the vendor string must have 12 characters");
    spec.signature = cpu.At("signature").U32();
    m.cpu = spec;
}

// Value names compare without regard to ASCII case, as in the registry.
bool SameValueName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

bool IsVoltNominalName(const std::string& name) {
    // Eleven letters and one digit make 12. "VoltNominal5" does not match, so ReadPreset treats it
    // as an ordinary value.
    return name.size() == 12 && strncasecmp(name.c_str(), "VoltNominal", 11) == 0 &&
           name[11] >= '0' && name[11] <= '4';
}

// The display unit: one character ("C", "F") or its byte (67, 0x46).
std::vector<uint8_t> TempUnitsByte(const BoardNode& v) {
    // Text that reads as a number is taken as the byte itself: "67" gives 67, the same as "C". A
    // single digit such as "5" therefore means byte 5, not the character.
    if (v.IsString() && !v.IsNumberLike()) {
        // Converted first, so that the length test counts code page bytes; a character outside
        // ASCII takes several in UTF-8.
        const std::string text = Utf8ToCp1252(v.String());
        if (text.size() != 1)
            v.Fail("TempUnits is one character, such as \"C\" or \"F\"");
        return {static_cast<uint8_t>(text[0])};
    }
    return {v.U8()};
}

// A nominal voltage is stored as the 8 bytes of a double, lowest byte first.
std::vector<uint8_t> DoubleBytes(const BoardNode& v) {
    const double volts = v.Number();
    uint64_t bits = 0;
    std::memcpy(&bits, &volts, sizeof bits);
    std::vector<uint8_t> bytes(8);
    // Shifting the integer gives the same order on any host. 5.0 has the bits 0x4014000000000000
    // and becomes six zero bytes, then 0x14 and 0x40.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    return bytes;
}

RegistryPreset ReadPreset(const std::string& name, const BoardNode& v) {
    // A board file is no place to name a program: it may come from anywhere, and the
    // monitor may run as root.
    if (SameValueName(name, "WarningExecPath") || SameValueName(name, "CriticalExecPath"))
        v.Fail("a board's presets never name a program to run");
    RegistryPreset preset;
    preset.name = name;
    // The names stored as binary are sorted out first, since their JSON form alone would make them
    // a string or a dword. For other names the form decides: "0x10" is number-like and becomes
    // dword 16, "CPU fan" stays text.
    if (SameValueName(name, "TempUnits")) {
        preset.binary = TempUnitsByte(v);
    } else if (IsVoltNominalName(name)) {
        preset.binary = DoubleBytes(v);
    } else if (v.IsString() && !v.IsNumberLike()) {
        preset.isString = true;
        preset.text = v.String();
    } else {
        // The range covers both signed and unsigned dwords, so -1 and 0xFFFFFFFF store the same
        // bits.
        preset.dword = static_cast<uint32_t>(v.Integer(INT32_MIN, 0xFFFFFFFFll));
    }
    return preset;
}

void ReadRegistry(Machine& m, const BoardNode& top) {
    if (!top.Has("registry"))
        return;
    top.At("registry").ForEachMember([&](const std::string& name, const BoardNode& v) {
        m.registry.push_back(ReadPreset(name, v));
    });
}

PciSlot ReadSlot(const BoardNode& node) {
    PciSlot slot;
    if (!ParsePciSlot(node.String(), slot)) {
        node.Fail("impossible PCI slot \"" + node.String() + "\" (expected bus:device.function " +
                  "in hexadecimal, device up to 1f, function up to 7)");
    }
    return slot;
}

uint8_t ReadRegisterNumber(const BoardNode& place, const std::string& text) {
    int64_t reg = 0;
    // Member names arrive as text, so "0x40" and "64" both name register 64.
    if (!ParseIntegerText(text, reg) || reg < 0 || reg > 0xFF) {
        place.Fail("\"" + text + "\" is not a configuration register number (0 to 0xFF)");
    }
    // 0x42 leaves a remainder of 2 and is refused; its bits belong to the dword at 0x40.
    if (reg % 4 != 0)
        place.Fail("configuration registers are dwords at offsets divisible by 4");
    return static_cast<uint8_t>(reg);
}

PciBitCondition ReadCondition(const BoardNode& node) {
    node.Only({"slot", "register", "bit"});
    PciBitCondition c;
    c.slot = ReadSlot(node.At("slot"));
    // U8 accepts a JSON number or text. Turning the result back into decimal text lets the same
    // alignment check serve here: 0x4C goes in as "76".
    c.reg = ReadRegisterNumber(node.At("register"), std::to_string(node.At("register").U8()));
    c.bit = static_cast<uint8_t>(node.At("bit").Integer(0, 31));
    return c;
}

void ReadPciFunction(Machine& m, const BoardNode& node) {
    node.Only({"slot", "id", "revision", "config", "readonly", "hidden_by", "masks", "monitor"});
    const PciSlot slot = ReadSlot(node.At("slot"));
    // Tested before Add, so that a slot identifies one function and the rules that look one up by
    // slot are unambiguous.
    if (m.pci.Find(slot) != nullptr)
        node.At("slot").Fail("two functions in the same slot");
    PciFunction& f = m.pci.Add(slot);

    const BoardNode id = node.At("id");
    const std::string idText = id.String();
    unsigned vendor = 0, device = 0;
    char tail = 0;
    // The extra %c detects trailing characters: "8086:7113" converts two fields, "8086:7113x"
    // converts three and is refused.
    if (std::sscanf(idText.c_str(), "%4x:%4x%c", &vendor, &device, &tail) != 2) {
        id.Fail("expected vendor:device in hexadecimal, as \"8086:7113\"");
    }
    // The vendor is the low word and the device the high word: 8086:7113 becomes 0x71138086.
    f.SetDword(0x00, vendor | device << 16);
    // Held back until the config entries are in, because an entry for 0x08 replaces the whole
    // dword. With config 0x06800003 and revision 2 the register ends as 0x06800002; with no
    // "revision" the low byte ends as 0.
    const uint32_t revision = node.Has("revision") ? node.At("revision").U8() : 0;

    if (node.Has("config")) {
        node.At("config").ForEachMember([&](const std::string& key, const BoardNode& v) {
            const uint8_t reg = ReadRegisterNumber(v, key);
            if (reg == 0x00)
                v.Fail("register 0 holds the IDs; use \"id\"");
            f.SetDword(reg, v.U32());
        });
    }
    // The revision is the low byte of dword 0x08.
    f.SetDword(0x08, (f.Dword(0x08) & 0xFFFFFF00u) | revision);
    if (node.Has("readonly")) {
        node.At("readonly").ForEachMember([&](const std::string& key, const BoardNode& v) {
            f.SetReadOnly(ReadRegisterNumber(v, key), v.U32());
        });
    }
    if (node.Has("hidden_by"))
        f.SetHiddenBy(ReadCondition(node.At("hidden_by")));
    if (node.Has("masks")) {
        node.At("masks").ForEachElement([&](const BoardNode& e) {
            e.Only({"register", "bits", "while"});
            PciMaskRule rule;
            rule.reg = ReadRegisterNumber(e.At("register"), std::to_string(e.At("register").U8()));
            rule.bits = e.At("bits").U32();
            rule.whileSet = ReadCondition(e.At("while"));
            f.AddMask(rule);
        });
    }
    // Comes last, so the monitor is built on a function whose registers and rules are already set.
    if (node.Has("monitor"))
        AddPciMonitor(m, f, node.At("monitor"));
}

// Runs once the whole "pci" array is read, so a rule may name a function listed after its own.
// Checking inside ReadPciFunction would refuse such boards.
void CheckConditionsPointAtFunctions(Machine& m, const BoardNode& top) {
    for (const auto& f : m.pci.Functions()) {
        auto check = [&](const PciBitCondition& c) {
            if (m.pci.Find(c.slot) == nullptr) {
                top.At("pci").Fail("a hiding or mask rule names a slot with no function");
            }
        };
        if (f->HiddenBy())
            check(*f->HiddenBy());
        for (const PciMaskRule& r : f->Masks())
            check(r.whileSet);
    }
}

std::unique_ptr<Machine> Build(const nlohmann::json& j, const std::string& source) {
    const BoardNode top(j, source, "");
    // Checked before anything is built, so a misspelled section is reported instead of silently
    // ignored.
    top.Only({"name", "platform", "nt_major", "giveio", "cpu", "registry", "pci", "smbus_host",
              "smbus", "isa", "superio", "timeline", "suspend_seconds"});
    // Owned from the start: when a reader throws, the partly filled machine is freed on the way
    // out.
    auto m = std::make_unique<Machine>();
    ReadPlatform(*m, top);
    ReadCpu(*m, top);
    ReadRegistry(*m, top);
    if (top.Has("pci"))
        top.At("pci").ForEachElement([&](const BoardNode& n) { ReadPciFunction(*m, n); });
    CheckConditionsPointAtFunctions(*m, top);
    if (top.Has("smbus_host"))
        AddSmbusHost(*m, top.At("smbus_host"));
    if (top.Has("smbus")) {
        if (!top.Has("smbus_host"))
            top.At("smbus").Fail("SMBus devices need an \"smbus_host\"");
        top.At("smbus").ForEachElement([&](const BoardNode& n) { AddSmbusDevice(*m, n); });
    }
    if (top.Has("isa"))
        top.At("isa").ForEachElement([&](const BoardNode& n) { AddIsaDevice(*m, n); });
    if (top.Has("superio")) {
        top.At("superio").ForEachElement([&](const BoardNode& n) { AddSuperIoDevice(*m, n); });
    }
    // Timelines refer to devices by id, so the devices have to exist by now.
    ReadTimeline(*m, top);
    return m;
}

}  // namespace

bool ParsePciSlot(const std::string& text, PciSlot& slot) {
    unsigned bus = 0, dev = 0, fn = 0;
    char tail = 0;
    int used = 0;
    // %n stores how many characters were used and %c catches anything after them. "00:07.3" gives
    // bus 0, device 7, function 3 and a count of 7.
    if (std::sscanf(text.c_str(), "%2x:%2x.%1x%n%c", &bus, &dev, &fn, &used, &tail) != 3)
        return false;
    // The count differs from the size when a zero byte is embedded, where sscanf stops. The range
    // tests also catch a sign: "-1" fits %2x and wraps to a huge bus number. The slot is left
    // untouched on failure.
    if (static_cast<size_t>(used) != text.size() || bus > 0xFF || dev > 0x1F || fn > 7)
        return false;
    slot = PciSlot{static_cast<uint8_t>(bus), static_cast<uint8_t>(dev), static_cast<uint8_t>(fn)};
    return true;
}

std::unique_ptr<Machine> LoadBoardText(const std::string& text, const std::string& source) {
    const nlohmann::json j = ParseBoardJson(text, source);
    // A BoardError from Build is not a JSON exception, so it passes through with its own message.
    try {
        return Build(j, source);
    } catch (const nlohmann::json::exception& e) {
        // Every check above comes first; this is the last guard for a value the
        // reader's own conversions refuse.
        throw BoardError(source + ": " + e.what());
    }
}

// A bare ".json" has nothing before the suffix and counts as a built-in name.
bool IsBoardFilePath(const std::string& nameOrPath) {
    return nameOrPath.find('/') != std::string::npos ||
           (nameOrPath.size() > 5 && nameOrPath.ends_with(".json"));
}

std::string BoardSettingsName(const std::string& nameOrPath) {
    if (!IsBoardFilePath(nameOrPath))
        return nameOrPath;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    // "boards/x.json" becomes "x.json" here and "x" below.
    std::string name = nameOrPath.substr(nameOrPath.rfind('/') + 1);
    if (name.size() > 5 && name.ends_with(".json"))
        name.resize(name.size() - 5);
    return name;
}

std::unique_ptr<Machine> LoadBuiltinBoard(const std::string& name) {
    for (const BuiltinBoard& b : BuiltinBoards()) {
        // The match is exact, including case. The second argument becomes the prefix of error
        // messages, where a file would show its own name.
        if (b.name == name)
            return LoadBoardText(std::string(b.text), "board " + name);
    }
    throw BoardError("no built-in board named \"" + name +
                     "\" (--list-boards lists them; a file needs a path such as ./" + name +
                     ".json)");
}

}  // namespace kelvora::sim
