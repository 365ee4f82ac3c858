/*
 * Converts between the units of the settings and the whole numbers that the property pages'
 * spinners count in. Each function depends on its argument alone. The directions are not
 * symmetric: towards a spinner the result is 32 bits wide and the sums are held at the ends of
 * that range, while the way back starts from a 16-bit position.
 */
#include "ui/page_units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvora {

namespace {

constexpr double kHundredthsPerVolt = 100.0;
constexpr double kVoltsPerHundredth = 0.01;
constexpr int32_t kRpmPerHundred = 100;
constexpr int32_t kOffsetZeroPosition = 100;
constexpr int32_t kSecondsPerStep = 5;
// A 32-bit conversion takes values above this bound and below its negative, less one.
constexpr double kInt32Bound = 2147483648.0;

// A sum of 64 bits held in 32, at the nearer end when it does not fit.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t HundredthsOfVolts(double volts) {
    const double rounded = volts * kHundredthsPerVolt + 0.5;
    // Tested first because a NaN fails both comparisons below and would reach the cast, whose
    // result is then undefined.
    if (std::isnan(rounded))
        return 0;
    if (rounded >= kInt32Bound)
        return std::numeric_limits<int32_t>::max();
    if (rounded <= -kInt32Bound - 1.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

double VoltsOfHundredths(int16_t hundredths) {
    return hundredths * kVoltsPerHundredth;
}

int32_t HundredsOfRpm(int32_t rpm) {
    return rpm / kRpmPerHundred;
}

int32_t RpmOfHundreds(int16_t hundreds) {
    // The cast limits the range: 327 gives 32700, while 328 gives 32800, which wraps to -32736.
    return static_cast<int16_t>(hundreds * kRpmPerHundred);
}

int32_t DivisorOfExponent(int32_t exponent) {
    return 1 << exponent;
}

int32_t OffsetPosition(int32_t degrees) {
    // Added in 64 bits, so the sum cannot overflow before it is limited; -99 gives 1 and 0 gives
    // 100.
    return Saturated(int64_t{degrees} + kOffsetZeroPosition);
}

int32_t DegreesOfOffsetPosition(int16_t position) {
    return position - kOffsetZeroPosition;
}

int32_t SecondsPositionOfSteps(int32_t steps) {
    return Saturated(int64_t{steps} + 1);
}

int32_t StepsOfSecondsPosition(int16_t position) {
    return position - 1;
}

int32_t SecondsOfPosition(int32_t position) {
    // Position 1 gives 0 seconds and position 12 gives 55.
    return kSecondsPerStep * position - kSecondsPerStep;
}

}  // namespace kelvora
