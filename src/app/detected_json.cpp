/*
 * Turns what detection left in the System into one JSON object. Kernel sensors take a path of
 * their own and report devices and inputs; otherwise the object holds the chip's identity and
 * addresses, its profile, the add-on sensor results and the port ranges held by kernel drivers.
 * The objects are ordered, so keys come out in the order of the assignments, and moving a line
 * changes the output.
 */
#include "app/detected_json.h"

#include <nlohmann/json.hpp>

#include "app/hwmon_devices_json.h"
#include "platform/linux/hwmon_channel_source.h"
#include "sensors/addon_sensors.h"
#include "sensors/detect.h"
#include "system.h"

namespace kelvora {

namespace {

nlohmann::ordered_json ProfileJson(const ChipProfile& p) {
    nlohmann::ordered_json j;
    j["voltCount"] = p.voltCount;
    j["tempCount"] = p.tempCount;
    j["fanCount"] = p.fanCount;
    j["fanDivisorCount"] = p.fanDivisorCount;
    j["maxDivisorIndex"] = p.maxDivisorIndex;
    j["sensorTypeCount"] = p.sensorTypeCount;
    j["has12V"] = p.has12V;
    // Starting from an explicit array matters for an empty one: a default-constructed value that
    // is never pushed to would print as null instead of [].
    j["scale"] = nlohmann::ordered_json::array();
    for (const double f : p.scale)
        j["scale"].push_back(f);
    j["negRef1"] = p.negRef1;
    j["negRef2"] = p.negRef2;
    j["slotVccp1"] = p.slotVccp1;
    j["slotVccp2"] = p.slotVccp2;
    j["slotAlt"] = p.slotAlt;
    j["slotMinus5"] = p.slotMinus5;
    j["slotMinus12"] = p.slotMinus12;
    j["slotVbat"] = p.slotVbat;
    return j;
}

// The ranges a kernel driver holds (or that could not be told), as start-up met them,
// and whether they were used all the same (--force-ports).
nlohmann::ordered_json KernelHeldJson(const HwState& hw) {
    // With no held range the key still carries an empty list, not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const KernelHeldRange& held : hw.kernelHeld) {
        nlohmann::ordered_json j;
        j["device"] = held.device;
        j["first"] = held.span.first;
        j["last"] = held.span.last;
        j["driver"] = held.claim.driver;
        // False for a claim in any state but Held, so a reader can tell a range that is certainly
        // taken from one that could not be told.
        j["known"] = held.claim.state == PortClaim::State::Held;
        j["used"] = held.used;
        list.push_back(std::move(j));
    }
    return list;
}

}  // namespace

nlohmann::ordered_json DetectedJson(const System& s) {
    // The kernel's sensors: their devices and inputs, and which channel each feeds.
    if (const auto* hwmon = dynamic_cast<const linux_platform::HwmonChannelSource*>(s.source.get()))
        return HwmonDevicesJson(hwmon->Devices(), *hwmon);
    // Also reached when there is no source at all: dynamic_cast of a null pointer yields null, so
    // the kernel branch is not taken.
    const ChipAccess& a = s.chipAccess;
    nlohmann::ordered_json j;
    j["chip_id"] = s.chip.ChipId;
    j["chip_name"] = ChipName(s);
    j["chip_revision"] = s.chip.ChipRevision;
    j["company_id"] = s.chip.ChipCompanyId;
    j["method"] = a.method;
    j["base"] = a.base;
    j["super_io_port"] = a.superIoPort;
    j["super_io_code"] = s.chip.SuperIoCode;
    j["super_io_name"] = SuperIoName(s);
    j["sio_runtime_base"] = a.sioRuntimeBase;
    j["sub_addr1"] = a.subAddr1;
    j["sub_addr2"] = a.subAddr2;
    // Only whether a mutex exists is reported; the pointer's value would mean nothing outside this
    // process.
    j["isa_mutex"] = a.isaMutex != nullptr;
    j["profile"] = ProfileJson(s.profile);
    j["lm75_mask"] = s.addOns.Lm75Mask;
    j["max1617_mask"] = s.addOns.Max1617Mask;
    j["max1617_type"] = s.addOns.Max1617Type;
    j["max1617_name"] = Max1617Name(s);
    j["max1617_channels"] = Max1617ChannelCount(s);
    j["kernel_held"] = KernelHeldJson(s.hw);
    return j;
}

}  // namespace kelvora
