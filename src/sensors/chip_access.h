#pragma once
#include <cstdint>

namespace kelvora {

struct System;

[[nodiscard]] uint8_t ChipRead(System& s, uint8_t reg);
void ChipWrite(System& s, uint8_t reg, uint8_t value);
// Winbond 16-bit register: low byte with bit 7 of 0x4E clear, high byte with it set.
[[nodiscard]] uint16_t ChipReadWide(System& s, uint8_t reg);
[[nodiscard]] uint8_t SioRead(System& s, uint8_t reg);
void SioWrite(System& s, uint8_t reg, uint8_t value);
void SetSuperIoPort(System& s, int32_t port);

}  // namespace kelvora
