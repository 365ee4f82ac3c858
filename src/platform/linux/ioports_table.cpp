/*
 * Turns the text of /proc/ioports into a list of port ranges and answers questions about it.
 * Parsing keeps the entries in the order of the text and drops lines that do not fit the form. The
 * overlap search then passes over names that are mere reservations, so a driver's range nested in
 * a bus window is still found. The search by name needs no addresses, which makes it usable when
 * the kernel shows every range as zero.
 */
#include "platform/linux/ioports_table.h"

#include <cctype>

namespace kelvora::linux_platform {

namespace {

// A run of hexadecimal digits at `at`, advanced past it; false when there is none.
bool TakeHex(std::string_view line, size_t& at, uint32_t& value) {
    const size_t start = at;
    value = 0;
    // Eight digits fill a uint32_t, so the value cannot overflow; a ninth is left in place and
    // fails the caller's check for the separator.
    while (at < line.size() && std::isxdigit(static_cast<unsigned char>(line[at])) != 0 &&
           at - start < 8) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[at])));
        value = value * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        ++at;
    }
    return at > start;
}

bool ParseLine(std::string_view line, IoportsEntry& entry) {
    size_t at = 0;
    while (at < line.size() && line[at] == ' ')
        ++at;
    entry.depth = static_cast<int>(at / 2);
    // The bounds check has to come before line[at++], which both tests for the dash and steps past
    // it.
    if (!TakeHex(line, at, entry.first) || at >= line.size() || line[at++] != '-')
        return false;
    if (!TakeHex(line, at, entry.last))
        return false;
    constexpr std::string_view kSeparator = " : ";
    if (line.substr(at, kSeparator.size()) != kSeparator)
        return false;
    entry.name = std::string(line.substr(at + kSeparator.size()));
    return !entry.name.empty() && entry.first <= entry.last;
}

// "DDDD:BB:DD.F", the name the kernel gives a PCI function.
bool IsPciFunctionName(std::string_view name) {
    // Each 'h' stands for any hexadecimal digit; the other characters must match as they are.
    constexpr std::string_view kShape = "hhhh:hh:hh.h";
    if (name.size() != kShape.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool hex = std::isxdigit(static_cast<unsigned char>(name[i])) != 0;
        if (kShape[i] == 'h' ? !hex : name[i] != kShape[i])
            return false;
    }
    return true;
}

// "PNP0800:00", "ACPI0003:01": an ACPI device's name, its hardware ID (capitals and
// digits) and instance.
bool IsAcpiDeviceName(std::string_view name) {
    const size_t colon = name.find(':');
    // In "PNP0800:00" the colon is at 7 and the size is 10, so the difference of 3 leaves exactly
    // two instance digits.
    if (colon < 4 || colon == std::string_view::npos || name.size() - colon != 3)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (std::isupper(c) == 0 && std::isdigit(c) == 0)
            return false;
    }
    return std::isxdigit(static_cast<unsigned char>(name[colon + 1])) != 0 &&
           std::isxdigit(static_cast<unsigned char>(name[colon + 2])) != 0;
}

struct ReservedName {
    std::string_view text;
    bool prefix;  // the name begins with it; else the name is exactly it
};

constexpr ReservedName kReservedNames[] = {
    {"PCI Bus ", true}, {"PCI CardBus ", true}, {"PCI conf1", false}, {"PCI conf2", false},
    {"ACPI ", true},    {"pnp ", true},         {"Reserved", false},  {"reserved", false},
    {"dma1", false},    {"dma2", false},        {"pic1", false},      {"pic2", false},
    {"timer0", false},  {"timer1", false},      {"keyboard", false},  {"dma page reg", false},
    {"fpu", false},     {"vga+", false},
};

}  // namespace

IoportsTable ParseIoports(std::string_view text) {
    IoportsTable table;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        IoportsEntry entry;
        if (!ParseLine(line, entry))
            continue;
        if (entry.last != 0)
            table.addressesShown = true;
        table.entries.push_back(std::move(entry));
    }
    return table;
}

bool IsReservation(std::string_view name) {
    for (const ReservedName& r : kReservedNames) {
        // A name shorter than the prefix yields a shorter substr and simply does not match.
        if (r.prefix ? name.substr(0, r.text.size()) == r.text : name == r.text)
            return true;
    }
    return IsPciFunctionName(name) || IsAcpiDeviceName(name);
}

// The result points into table.entries, so it is valid only while the table lives and its entries
// are not changed.
const IoportsEntry* ClaimOver(const IoportsTable& table, uint32_t first, uint32_t last) {
    for (const IoportsEntry& e : table.entries) {
        // Both ends are inclusive: 0700-0707 and 0707-0710 overlap, since they share port 0707.
        if (e.first <= last && first <= e.last && !IsReservation(e.name))
            return &e;
    }
    return nullptr;
}

bool Lists(const IoportsTable& table, std::string_view name) {
    for (const IoportsEntry& e : table.entries) {
        if (e.name == name)
            return true;
    }
    return false;
}

}  // namespace kelvora::linux_platform
