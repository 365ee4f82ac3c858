#pragma once
#include <cstdint>

// Raw register bytes to volts, degrees Celsius and revolutions per minute. Each is a
// pure function of the bytes and the factors the chip's profile gives; the
// arithmetic is double precision, a raw byte becomes an integer count first, and
// products are formed in the order the function names them.
namespace kelvora {

// Volts for a count of an input whose divider gives `voltsPerCount`.
[[nodiscard]] constexpr double VoltsFromCounts(int counts, double voltsPerCount) {
    return counts * voltsPerCount;
}

// The PC87366 measures against its reference: the count times the reference voltage,
// then times the divider's fraction per count.
inline constexpr double kPc87366ReferenceVolts = 1.235;
[[nodiscard]] constexpr double VoltsFromReferencedCounts(int counts, double referenceVolts,
                                                         double fractionPerCount) {
    return counts * referenceVolts * fractionPerCount;
}

// The VT82C686A's voltage counts, to which its volts-per-count factors apply.
[[nodiscard]] constexpr int Vt82c686aCounts(uint8_t raw) {
    return 25 * raw + 133;
}

// A temperature byte in whole degrees, two's complement.
[[nodiscard]] constexpr double DegreesFromSignedByte(uint8_t raw) {
    return static_cast<int8_t>(raw);
}

// A temperature byte with a second byte whose bit 7 is the half degree.
[[nodiscard]] constexpr double DegreesWithHalf(uint8_t whole, uint8_t low) {
    return DegreesFromSignedByte(whole) + ((low & 0x80) != 0 ? 0.5 : 0.0);
}

// The Genesys parts count degrees from an offset: the GL518SM's 119, the GL520SM's 130.
[[nodiscard]] constexpr double DegreesFromOffsetCounts(uint8_t raw, int offsetCounts) {
    return static_cast<int>(raw) - offsetCounts;
}

// The SiS5595's thermal diode: (8792 + 140 x t) / 168.7 degrees for the signed byte
// t, formed as a product with 1 / 168.7.
inline constexpr double kSis5595OneOver168_7 = 0.005927682276229995;
[[nodiscard]] constexpr double Sis5595DegreesFromRaw(uint8_t raw) {
    return (8792 + 140 * static_cast<int>(static_cast<int8_t>(raw))) * kSis5595OneOver168_7;
}

// The VT82C686A's thermistor curve, in three straight pieces of the unsigned byte.
[[nodiscard]] constexpr double ViaTempFromRaw(uint8_t raw) {
    const double r = static_cast<int>(raw);
    if (raw < 169)
        return r * 0.427 - 32.08;
    if (raw <= 202)
        return r * 0.582 - 58.16;
    return r * 0.924 - 127.33;
}

// A fan divisor from its exponent; only the low three bits name one (the exponent
// may come from a hand-edited registry).
[[nodiscard]] constexpr int32_t DivisorFromExponent(int32_t exponent) {
    return 1 << (exponent & 7);
}

// Revolutions per minute from a fan count: the counter's clock over count x divisor,
// truncated. A count of 0 or 255 is a stalled or absent fan.
[[nodiscard]] constexpr int32_t RpmFromCount(int count, int32_t divisor, int32_t clockHz) {
    if (count == 0 || count == 255 || divisor <= 0)
        return 0;
    return clockHz / (count * divisor);
}

// The fan counters' clocks.
inline constexpr int32_t kLm78FanClock = 1350000;
inline constexpr int32_t kGenesysFanClock = 480000;  // GL518SM, GL520SM, PC87366
inline constexpr int32_t kAliFanClock = 960000;
inline constexpr int32_t kSmscFanClock = 983000;

}  // namespace kelvora
