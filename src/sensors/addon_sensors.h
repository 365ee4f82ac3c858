#pragma once
#include <cstdint>

namespace kelvora {

struct System;

void ScanLm75Sensors(System& s);
void ScanMax1617Sensors(System& s);
double ReadLm75Temperature(System& s, int index, uint8_t command);
int8_t ReadMax1617Temperature(System& s, int index, int channel);
int Lm75Present(const System& s, int index);
int Max1617Present(const System& s, int index);
int AnyLm75(const System& s);
int AnyMax1617(const System& s);
unsigned Lm75Address(int index);
unsigned Max1617Address(const System& s, int index);
const char* Max1617Name(const System& s);
int Max1617ChannelCount(const System& s);

}  // namespace kelvora
