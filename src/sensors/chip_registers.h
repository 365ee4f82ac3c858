#pragma once
#include <cstdint>

// Register numbers of the monitor chips, by the family whose data sheet names them.
// Parts modelled on another family's map use that family's names.
namespace kelvora {

// The LM78's register map, which the Winbond, ITE, Analog Devices, National and
// Heceta parts follow around the value RAM.
namespace lm78 {
inline constexpr int32_t kCustomaryIsaBase = 0x290;  // index port at +5, data port at +6
inline constexpr uint8_t kIn0 = 0x20;                // inputs 0 to 6 at 0x20-0x26
inline constexpr uint8_t kTemperature = 0x27;
inline constexpr uint8_t kFan1 = 0x28;  // fans 1 to 3 at 0x28-0x2A
inline constexpr uint8_t kCompanyId = 0x3E;
inline constexpr uint8_t kRevision = 0x3F;
inline constexpr uint8_t kConfiguration = 0x40;
inline constexpr uint8_t kFanDivisor = 0x47;     // fan 1 bits 4-5, fan 2 bits 6-7
inline constexpr uint8_t kSerialAddress = 0x48;  // the part's own SMBus address
inline constexpr uint8_t kChipIdBits = 0x49;     // bits 6-7 tell LM78, LM78-J, LM79
inline constexpr uint8_t kChipId = 0x58;         // Winbond, ITE, MTP008
// Over ISA, 0x60-0x7F mirror 0x20-0x3F and advance the index after each data read.
inline constexpr uint8_t kAutoIncrementMirror = 0x40;
inline constexpr uint8_t kIsaIndexPort = 5;  // port offsets from the ISA base
inline constexpr uint8_t kIsaDataPort = 6;
}  // namespace lm78

namespace winbond {
inline constexpr uint8_t kSubClients = 0x4A;            // addresses of temperatures 2 and 3
inline constexpr uint8_t kSubClientTemperature = 0x00;  // the sub-clients' LM75-style word
inline constexpr uint8_t kFan3Divisor = 0x4B;           // bits 6-7
inline constexpr uint8_t kBankSelect = 0x4E;            // bits 0-2 bank, bit 7 high byte of 0x4F
inline constexpr uint8_t kVendorId = 0x4F;
inline constexpr uint8_t kBanked0 = 0x50;  // the banked pair read by the readout
inline constexpr uint8_t kBanked1 = 0x51;
inline constexpr uint8_t kDiodeMode = 0x59;    // bits 4-6: the diodes' kind
inline constexpr uint8_t kVbatControl = 0x5D;  // bits 1-3 sensor types, 5-7 divisor bit 2
inline constexpr uint8_t kTemperature2Bank = 1;
inline constexpr uint8_t kTemperature3Bank = 2;
inline constexpr uint8_t kStandbyBank = 5;  // +5VSB and VBAT
inline constexpr uint16_t kVendorWinbond = 0x5CA3;
inline constexpr uint16_t kVendorAsus = 0x12C3;
inline constexpr uint8_t kAs99127fChipId = 0x31;
}  // namespace winbond

namespace w83l784r {
inline constexpr uint8_t kFanDivisor = 0x49;  // fan 1 bits 0-2, fan 2 bits 4-6
inline constexpr uint8_t kSubClients = 0x4B;
inline constexpr uint8_t kVendorLow = 0x4C;
inline constexpr uint8_t kVendorHigh = 0x4D;
inline constexpr uint8_t kChipId = 0x4E;
inline constexpr uint8_t kChipIdValue = 0x50;
inline constexpr uint8_t kSensorType = 0x53;  // two bits per input
}  // namespace w83l784r

namespace lm80 {
inline constexpr uint8_t kFanDivisor = 0x05;      // fan 1 bits 2-3, fan 2 bits 4-5
inline constexpr uint8_t kTemperatureLow = 0x06;  // bit 7: the half degree
}  // namespace lm80

namespace lm81 {
inline constexpr uint8_t kTemperatureLow = 0x4B;  // bit 7: the half degree
}

namespace lm87 {
inline constexpr uint8_t kChannelMode = 0x16;  // bit 2: inputs 1, 2, 7 measure a diode
}

namespace mtp008 {
inline constexpr uint8_t kChipIdValue = 0xAC;
inline constexpr uint8_t kFan3Divisor = 0x56;  // bits 6-7
inline constexpr uint8_t kPinControl = 0x57;   // bit 0: a third temperature
}  // namespace mtp008

namespace ali_m5897 {
inline constexpr uint8_t kTemperature2 = 0x4E;
inline constexpr uint8_t kFanControl = 0x4A;  // bit 3 sensor type, 5-6 divisor bit 2
inline constexpr uint8_t kRevisionValue = 0x01;
}  // namespace ali_m5897

namespace gl5xx {
inline constexpr uint8_t kChipId = 0x00;
inline constexpr uint8_t kRevision = 0x01;
inline constexpr uint8_t kConfiguration = 0x03;  // bit 6 start; GL520SM bit 4 VIN4 mode
inline constexpr uint8_t kTemperature = 0x04;
inline constexpr uint8_t kFanCounts = 0x07;  // a word: fan 1 first
inline constexpr uint8_t kVin3 = 0x0D;
inline constexpr uint8_t kVin4OrTemperature2 = 0x0E;  // GL520SM
inline constexpr uint8_t kFanDivisor = 0x0F;          // fan 1 bits 6-7, fan 2 bits 4-5
inline constexpr uint8_t kVin2 = 0x13;
inline constexpr uint8_t kVin1 = 0x14;
inline constexpr uint8_t kVdd = 0x15;
inline constexpr uint8_t kGl518ChipId = 0x80;
inline constexpr uint8_t kGl520ChipId = 0x20;
inline constexpr uint8_t kGl525ChipId = 0x25;
}  // namespace gl5xx

namespace gl525 {
inline constexpr uint8_t kExtraInputs = 0x04;  // bit 1 third temperature, bit 4 third fan
inline constexpr uint8_t kFanDivisor = 0x05;   // fan 1 bits 5-7, fan 2 bits 2-4
inline constexpr uint8_t kFan3Divisor = 0x06;  // bits 5-7
inline constexpr uint8_t kTemperature2 = 0x26;
inline constexpr uint8_t kIn1OrTemperature3 = 0x21;
}  // namespace gl525

// SiS950 and IT8712F.
namespace ite {
inline constexpr uint8_t kConfiguration = 0x00;
inline constexpr uint8_t kVid = 0x0A;            // the IT8712F's VID pins; 0 on the SiS950
inline constexpr uint8_t kFanDivisor = 0x0B;     // fan 1 bits 0-2, fan 2 bits 3-5
inline constexpr uint8_t kFan1 = 0x0D;           // fans 1 to 3 at 0x0D-0x0F
inline constexpr uint8_t kIn0 = 0x20;            // inputs 0 to 8 at 0x20-0x28
inline constexpr uint8_t kTemperature1 = 0x29;   // 0x29-0x2B
inline constexpr uint8_t kSensorMode = 0x51;     // bits 0-2 diode, 3-5 thermistor
inline constexpr uint8_t kVendorIdValue = 0x90;  // in 0x58
}  // namespace ite

namespace vt82c686a {
inline constexpr uint8_t kTemperature3 = 0x1F;
inline constexpr uint8_t kTemperature1 = 0x20;
inline constexpr uint8_t kTemperature2 = 0x21;
inline constexpr uint8_t kIn0 = 0x22;  // inputs 0 to 4 at 0x22-0x26
inline constexpr uint8_t kFan1 = 0x29;
inline constexpr uint8_t kFan2 = 0x2A;
inline constexpr uint8_t kRevision = 0x3F;
}  // namespace vt82c686a

// The temperature-only parts: ADM1022, THMC50, FMS2701, VTMon, ADM1028.
namespace thmc50 {
inline constexpr uint8_t kRemote2 = 0x20;
inline constexpr uint8_t kRemote1 = 0x26;
inline constexpr uint8_t kLocal = 0x27;
inline constexpr uint8_t kConfiguration = 0x40;  // bit 7: the second remote in use
}  // namespace thmc50

// Configuration registers of a Super-I/O part and of its logical devices.
namespace superio_reg {
inline constexpr uint8_t kLogicalDevice = 0x07;
inline constexpr uint8_t kDeviceId = 0x20;
inline constexpr uint8_t kRevision = 0x27;
inline constexpr uint8_t kActivate = 0x30;  // bit 0
inline constexpr uint8_t kBaseHigh = 0x60;
inline constexpr uint8_t kBaseLow = 0x61;
}  // namespace superio_reg

namespace pc87366 {
inline constexpr uint8_t kDeviceIdValue = 0xE9;
inline constexpr uint8_t kFanDevice = 0x09;          // fan speed control and monitor
inline constexpr uint8_t kVoltageDevice = 0x0D;      // voltage-level monitor
inline constexpr uint8_t kTemperatureDevice = 0x0E;  // temperature sensor
inline constexpr uint8_t kChannelSelect = 0x09;      // offsets in the two channel blocks
inline constexpr uint8_t kChannelReading = 0x0B;
inline constexpr uint8_t kFan1Count = 0x07;    // fan block: count at 7 + 3 x fan
inline constexpr uint8_t kFan1Control = 0x08;  // control at 8 + 3 x fan, divisor bits 5-6
inline constexpr uint8_t kFanStride = 3;
inline constexpr uint8_t kThermistor1Channel = 11;  // voltage channels 11 to 13
}  // namespace pc87366

namespace lpc47 {
inline constexpr uint8_t kEnterConfiguration = 0x55;
inline constexpr uint8_t kLeaveConfiguration = 0xAA;
inline constexpr uint8_t kRuntimeDevice = 0x0A;
inline constexpr uint8_t kFanDivisors = 0x58;  // runtime offsets: fan 1 bits 4-5, fan 2 6-7
inline constexpr uint8_t kFan1Count = 0x59;
inline constexpr uint8_t kFan2Count = 0x5A;
inline constexpr uint8_t kFan1Preload = 0x5B;
}  // namespace lpc47

}  // namespace kelvora
