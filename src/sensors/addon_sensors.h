/*
 * Finds LM75 and MAX1617 temperature sensors and reads them through a shared System, which scans
 * and reads may change but presence queries take const.
 */
#pragma once
#include <cstdint>

namespace kelvora {

struct System;

void ScanLm75Sensors(System& s);
void ScanMax1617Sensors(System& s);
// Returns double because the LM75 resolves fractions of a degree.
[[nodiscard]] double ReadLm75Temperature(System& s, int index, uint8_t command);
[[nodiscard]] int8_t ReadMax1617Temperature(System& s, int index, int channel);
[[nodiscard]] int Lm75Present(const System& s, int index);
[[nodiscard]] int Max1617Present(const System& s, int index);
[[nodiscard]] int AnyLm75(const System& s);
[[nodiscard]] int AnyMax1617(const System& s);
// Needs no System, unlike the MAX1617 lookup below.
[[nodiscard]] unsigned Lm75Address(int index);
[[nodiscard]] unsigned Max1617Address(const System& s, int index);
[[nodiscard]] const char* Max1617Name(const System& s);
[[nodiscard]] int Max1617ChannelCount(const System& s);

}  // namespace kelvora
