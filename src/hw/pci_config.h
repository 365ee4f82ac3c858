#pragma once
#include <cstdint>

namespace kelvora {

struct System;

inline constexpr uint16_t kPciAddressPort = 0xCF8;
inline constexpr uint16_t kPciDataPort = 0xCFC;

// Configuration mechanism #1 address of a register's containing dword.
[[nodiscard]] uint32_t PciConfigAddress(unsigned bus, unsigned device, unsigned function,
                                        unsigned reg);

// Reads the whole dword containing `reg`; leaves the address port cleared.
[[nodiscard]] uint32_t PciConfigRead(System& s, unsigned bus, unsigned device, unsigned function,
                                     unsigned reg);
// Writes the whole dword containing `reg`; leaves the address port as it was.
void PciConfigWrite(System& s, unsigned bus, unsigned device, unsigned function, unsigned reg,
                    uint32_t value);
// Searches buses 0..15, devices 0..31 at the given function. 1 when found.
[[nodiscard]] int PciFindDevice(System& s, uint16_t vendor, uint16_t device, unsigned function,
                                unsigned& bus, unsigned& dev);

}  // namespace kelvora
