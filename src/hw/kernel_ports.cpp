/*
 * Decides whether a port range may be touched and words the warning when it is held. MayUsePorts
 * looks first among the ranges recorded in System, then asks the claims seam; a range not reported
 * free is recorded with its verdict, which answers later calls.
 */
#include "hw/kernel_ports.h"

#include <cstdio>

#include "platform/text_output.h"
#include "system.h"

namespace kelvora {

namespace {

std::string SpanText(PortSpan span) {
    // Four-digit ports give 13 characters, as in 0x0295-0x0296, so the terminator fits too.
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x-0x%04x", span.first, span.last);
    return text;
}

bool SameRange(const KernelHeldRange& held, PortSpan span) {
    return held.span.first == span.first && held.span.last == span.last;
}

// "the kernel's driver it87 holds it (why)", or why no driver can be ruled out.
std::string Holder(const PortClaim& claim) {
    const std::string why = claim.why.empty() ? "" : " (" + claim.why + ")";
    if (claim.state == PortClaim::State::Unknown)
        return "no driver of the kernel can be ruled out" + why;
    return "the kernel's driver " + claim.driver + " holds it" + why;
}

}  // namespace

std::string KernelHeldLine(const KernelHeldRange& held) {
    const std::string where = "the " + held.device + " at " + SpanText(held.span);
    if (held.used)
        return "kelvora: using " + where + " although " + Holder(held.claim) + " (--force-ports)\n";
    const std::string hwmon = held.claim.hwmonSensors ? "--hwmon reads the kernel's sensors, " : "";
    return "kelvora: not using " + where + ": " + Holder(held.claim) + "; " + hwmon +
           "--force-ports uses it anyway\n";
}

bool MayUsePorts(System& s, const char* device, PortSpan span, const PciPlace* place) {
    // Only an identical range matches: with 0x0290-0x0297 recorded, 0x0295-0x0296 is still asked
    // about and can warn separately.
    for (const KernelHeldRange& held : s.hw.kernelHeld) {
        if (SameRange(held, span))
            return held.used;
    }
    if (s.platform.claims == nullptr)
        return true;
    PortClaim claim = s.platform.claims->Holder(span, place);
    // A free range is not recorded, so the next call asks the seam again.
    if (claim.state == PortClaim::State::Free)
        return true;
    KernelHeldRange held{device, span, std::move(claim), s.forcePorts};
    // The line is built before `held` is moved into the list, while its strings are intact.
    if (s.platform.warnings != nullptr)
        s.platform.warnings->Write(KernelHeldLine(held));
    s.hw.kernelHeld.push_back(std::move(held));
    return s.forcePorts;
}

}  // namespace kelvora
