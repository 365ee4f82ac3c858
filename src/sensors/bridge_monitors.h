#pragma once
#include <cstdint>

// The hardware monitors built into south bridges, as PCI configuration space shows
// them: the SiS5595's and the VT82C686A's.
namespace kelvora {

namespace sis5595_bridge {
inline constexpr uint16_t kVendor = 0x1039;
inline constexpr uint16_t kDevice = 0x0008;
inline constexpr unsigned kFunction = 0;
inline constexpr unsigned kRevision = 0x08;       // bits 0-7
inline constexpr unsigned kMonitorBase = 0x68;    // low word & 0xFFF0: the index/data pair
inline constexpr unsigned kMonitorEnable = 0x7B;  // bit 7 of the byte (bit 31 of dword 0x78)
inline constexpr uint32_t kMonitorEnableBit = 0x80000000u;
inline constexpr uint32_t kSis5595Revision = 0x01;  // revisions 0xB0 and above: SiS5595B
inline constexpr uint32_t kFirstSis5595bRevision = 0xB0;
}  // namespace sis5595_bridge

namespace vt82c686a_bridge {
inline constexpr uint16_t kVendor = 0x1106;
inline constexpr uint16_t kDevice = 0x3057;
inline constexpr unsigned kFunction = 4;          // power management
inline constexpr unsigned kMonitorBase = 0x70;    // & 0xFF80: the 128-port window
inline constexpr unsigned kMonitorEnable = 0x74;  // bit 0
inline constexpr uint32_t kMonitorBaseMask = 0xFF80;
}  // namespace vt82c686a_bridge

}  // namespace kelvora
