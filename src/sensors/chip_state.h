#pragma once
#include <cstdint>
#include <memory>

#include "platform/named_mutex.h"

namespace kelvora {

// Access methods of ChipAccess::method.
inline constexpr int32_t kAccessNone = 0;
inline constexpr int32_t kAccessIsa = 1;      // index port at base + 5, data port at base + 6
inline constexpr int32_t kAccessSmbus = 2;    // base is the 7-bit slave address
inline constexpr int32_t kAccessWindow = 3;   // register r at port base + r
inline constexpr int32_t kAccessPc87366 = 4;  // logical-device blocks, read by offset

// How the monitor chip is reached.
struct ChipAccess {
    int32_t method = 0;  // 0 none, 1 ISA index/data, 2 SMBus, 3 direct I/O window, 4 PC87366
    int32_t base = 0;
    int32_t superIoPort = 0;
    int32_t voltBase = 0;
    int32_t tempBase = 0;
    int32_t sioRuntimeBase = 0;
    int32_t subAddr1 = 0;
    int32_t subAddr2 = 0;
    std::unique_ptr<NamedMutex>
        isaMutex;  // "Access_ISA.HTP.Method", only for a chip at the ISA base
    // The ISA mutex was not had within its wait: until the next monitor cycle clears
    // this, read cycles are skipped at once.
    bool isaLockRefused = false;
};

// What detection and the profile set-up decided about the chip.
struct ChipIdentity {
    int32_t ChipId = 0;
    int32_t SuperIoCode = 0;
    int32_t ChipRevision = -1;
    int32_t ChipCompanyId = 0;
};

// Channel layout and scale factors of the detected chip.
struct ChipProfile {
    int32_t voltCount = 7;
    int32_t tempCount = 1;
    int32_t fanCount = 3;
    int32_t fanDivisorCount = 2;
    int32_t maxDivisorIndex = 3;
    int32_t sensorTypeCount = 0;
    int32_t has12V = 1;
    double scale[7] = {0.016, 0.016, 0.016, 0.02688, 0.064, -0.064, -0.02666666666666667};
    double negRef1 = 0.0;
    double negRef2 = 0.0;
    int32_t slotVccp1 = 0;
    int32_t slotVccp2 = 1;
    int32_t slotAlt = -1;
    int32_t slotMinus5 = 6;
    int32_t slotMinus12 = 5;
    int32_t slotVbat = -1;
};

// Raw register bytes of the latest read cycle; persist between cycles.
struct ChipRaw {
    uint8_t rawVolt[9] = {};
    uint8_t rawTemp[3] = {};
    uint8_t rawFan[3] = {};
};

// Converted values of the latest read cycle.
struct ChipValues {
    double volt[9] = {};
    double temp[3] = {};
    int32_t rpm[3] = {};
};

// Fan divisors and PC87366 sensor types in use.
struct ChipSelections {
    int32_t fanDivExp[3] = {};
    int32_t fanDiv[3] = {};
    int32_t sensorTypeMem[3] = {};
};

// Add-on SMBus temperature sensors found by the scans.
struct AddOnSensors {
    int32_t Lm75Mask = 0;
    uint8_t Max1617Addresses[9] = {};
    int32_t Max1617Mask = 0;
    int32_t Max1617Type = 0;
    int32_t Max1617Channels = 2;
};

}  // namespace kelvora
