/*
 * ReadChip refreshes the raw and converted values held in System; the accessors return what the
 * last successful read stored there, without touching the hardware.
 */
#pragma once
#include <cstdint>

#include "sensors/conversions.h"  // ViaTempFromRaw

namespace kelvora {

struct System;

void ReadChip(System& s);
void ReadRawRegisters(System& s);
[[nodiscard]] int32_t FanRpm(const System& s, int index, int32_t clock);
[[nodiscard]] double ChipVolt(const System& s, int i);
[[nodiscard]] double ChipTemp(const System& s, int i);
[[nodiscard]] uint8_t ChipRawVolt(const System& s, int i);
[[nodiscard]] int32_t ChipFanRpm(const System& s, int i);

}  // namespace kelvora
