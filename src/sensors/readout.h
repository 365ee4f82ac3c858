#pragma once
#include <cstdint>

namespace kelvora {

struct System;

void ReadChip(System& s);
void ReadRawRegisters(System& s);
int32_t FanRpm(const System& s, int index, int32_t clock);
double ViaTempFromRaw(uint8_t raw);
double ChipVolt(const System& s, int i);
double ChipTemp(const System& s, int i);
uint8_t ChipRawVolt(const System& s, int i);
int32_t ChipFanRpm(const System& s, int i);

}  // namespace kelvora
