#pragma once
#include <cstdint>

namespace kelvora {

// The conversions between the settings and the property pages' spinners. A page
// hands a spinner the "position" form and stores the spinner's signed 16-bit
// position back through the "of position" form.

// A nominal voltage as the spinner counts it, in hundredths of a volt: volts x 100
// rounded (0.5 added, then truncated toward zero). A value beyond 32 bits takes the
// nearer end of the 32-bit range, so that the spinner shows it at the nearer end of
// its own; one that is not a number gives 0.
int32_t HundredthsOfVolts(double volts);
// Hundredths of a volt back to volts: hundredths x 0.01.
double VoltsOfHundredths(int16_t hundredths);

// A fan's nominal speed as the spinner counts it, in hundreds of rpm (truncating).
int32_t HundredsOfRpm(int32_t rpm);
// Hundreds of rpm back to rpm, as a signed 16-bit product.
int32_t RpmOfHundreds(int16_t hundreds);
// The fan divisor of an exponent (0 to 7): 1 << exponent.
int32_t DivisorOfExponent(int32_t exponent);

// A temperature offset in degrees Celsius (-99 to +99) as the spinner's 1 to 199;
// an offset that the sum would carry past 32 bits stays at the top.
int32_t OffsetPosition(int32_t degrees);
// The spinner's position back to degrees, as a signed 16-bit number.
int32_t DegreesOfOffsetPosition(int16_t position);

// The history period's extra seconds (LogIntervalSec, steps of 5 seconds from 0) as
// the seconds spinner's position: 1 to 12 stand for 0 to 55 seconds (the largest
// stored value stays the largest position).
int32_t SecondsPositionOfSteps(int32_t steps);
// The seconds spinner's position back to steps of 5 seconds.
int32_t StepsOfSecondsPosition(int16_t position);
// The seconds a position shows: 5 x position - 5.
int32_t SecondsOfPosition(int32_t position);

}  // namespace kelvora
