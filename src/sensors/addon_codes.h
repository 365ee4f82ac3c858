#pragma once
#include <cstdint>

// The add-on SMBus temperature sensors: the MAX1617-class type codes (Max1617Type)
// and the commands both kinds answer.
namespace kelvora {

namespace max1617_type {
inline constexpr int32_t kNone = 0x00;
inline constexpr int32_t kMax1617 = 0x10;
inline constexpr int32_t kMax1617A = 0x11;
inline constexpr int32_t kMax1619 = 0x12;
inline constexpr int32_t kMax1618 = 0x20;
inline constexpr int32_t kMax1669 = 0x21;
inline constexpr int32_t kMax1668 = 0x30;
inline constexpr int32_t kMax1805 = 0x31;
inline constexpr int32_t kAdm1021 = 0x40;
inline constexpr int32_t kAdm1023 = 0x41;
inline constexpr int32_t kGl523sm = 0x50;
inline constexpr int32_t kLm83 = 0x60;
inline constexpr int32_t kLm84 = 0x70;
inline constexpr int32_t kThmc10 = 0x80;
}  // namespace max1617_type

// Manufacturer bytes (command 0xFE).
namespace max1617_maker {
inline constexpr uint8_t kNational = 0x01;
inline constexpr uint8_t kGenesys = 0x23;
inline constexpr uint8_t kAnalogDevices = 0x41;
inline constexpr uint8_t kTelcom = 0x49;
inline constexpr uint8_t kMaxim = 0x4D;
}  // namespace max1617_maker

namespace max1617_cmd {
inline constexpr uint8_t kLocal = 0x00;
inline constexpr uint8_t kRemote = 0x01;
inline constexpr uint8_t kLm84CompanyId = 0x04;  // the LM84's; the LM83 keeps it
inline constexpr uint8_t kWriteConfiguration = 0x09;
inline constexpr uint8_t kWriteConversionRate = 0x0A;
inline constexpr uint8_t kLm83Remote3 = 0x30;  // the LM83's channels 2 and 3: 0x30, 0x31
inline constexpr uint8_t kManufacturer = 0xFE;
inline constexpr uint8_t kDevice = 0xFF;
inline constexpr uint8_t kLm83Stepping = 0x03;  // the LM83's device byte
}  // namespace max1617_cmd

namespace lm75_cmd {
inline constexpr uint8_t kTemperature = 0x00;
inline constexpr uint8_t kConfiguration = 0x01;
inline constexpr uint8_t kHysteresis = 0x02;
inline constexpr uint8_t kOverTemperature = 0x03;
inline constexpr uint8_t kRepeat = 0x08;  // the registers repeat every 8 commands
}  // namespace lm75_cmd

}  // namespace kelvora
