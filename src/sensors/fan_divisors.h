/*
 * Reads and sets fan divisors and sensor types.
 */
#pragma once
#include <cstdint>

namespace kelvora {

struct System;

void ReadFanDivisors(System& s);
// Takes exponents, not divisors: 3 stands for divisor 8.
void WriteFanDivisors(System& s, int32_t e0, int32_t e1, int32_t e2);
void ReadSensorTypes(System& s, int32_t t[3]);
void WriteSensorTypes(System& s, int32_t t0, int32_t t1, int32_t t2);

}  // namespace kelvora
