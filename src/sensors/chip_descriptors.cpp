// One row per chip code: the register layout, conversions, fan divisors, sensor types
// and profile of every monitor chip the detection can name.
#include "sensors/chip_codes.h"
#include "sensors/chip_descriptor.h"

namespace kelvora {

namespace {

constexpr int32_t N = -1;                   // no such channel
constexpr std::nullopt_t K = std::nullopt;  // keep the default factor
using P = ChipProfile;
using Id = IdentityRead;
using Rail = RailCorrection;

// ---- Raw layouts ------------------------------------------------------------------

// The SiS5595B measures its temperature on input 4.
constexpr RawStep kTemperatureFromInput4[] = {Copy(TempSlot(0), VoltSlot(4))};
constexpr ReadLayout kSis5595bOverIsa = {
    .values = kLm78Values, .autoIncrement = true, .adjustments = kTemperatureFromInput4};

// On the SMBus the LM87 kind's inputs 6 and 0, the ADM1025's input 6 and the GL525SM's
// inputs 6 and 1 can measure temperatures; the ALi M5897 keeps its second at 0x4E.
constexpr RawStep kLm87Temperatures[] = {Copy(TempSlot(1), VoltSlot(6)),
                                         Copy(TempSlot(2), VoltSlot(0))};
constexpr RawStep kAdm1025Temperatures[] = {Copy(TempSlot(1), VoltSlot(6))};
constexpr RawStep kGl525Temperatures[] = {Copy(TempSlot(1), VoltSlot(6)),
                                          Copy(TempSlot(2), VoltSlot(1))};
constexpr RawStep kAliTemperature2[] = {Read(TempSlot(1), ali_m5897::kTemperature2)};
constexpr ReadLayout kLm87OverSmbus = {.values = kLm78Values, .adjustments = kLm87Temperatures};
constexpr ReadLayout kAdm1025OverSmbus = {.values = kLm78Values,
                                          .adjustments = kAdm1025Temperatures};
constexpr ReadLayout kGl525OverSmbus = {.values = kLm78Values, .adjustments = kGl525Temperatures};
constexpr ReadLayout kAliOverSmbus = {.values = kLm78Values, .adjustments = kAliTemperature2};

// The SiS950 and IT8712F: nine inputs, three temperatures, the fans below them.
constexpr RawStep kIteValues[] = {
    Read(VoltSlot(0), ite::kIn0 + 0),          Read(VoltSlot(1), ite::kIn0 + 1),
    Read(VoltSlot(2), ite::kIn0 + 2),          Read(VoltSlot(3), ite::kIn0 + 3),
    Read(VoltSlot(4), ite::kIn0 + 4),          Read(VoltSlot(5), ite::kIn0 + 5),
    Read(VoltSlot(6), ite::kIn0 + 6),          Read(VoltSlot(7), ite::kIn0 + 7),
    Read(VoltSlot(8), ite::kIn0 + 8),          Read(TempSlot(0), ite::kTemperature1 + 0),
    Read(TempSlot(1), ite::kTemperature1 + 1), Read(TempSlot(2), ite::kTemperature1 + 2),
    Read(FanSlot(0), ite::kFan1 + 0),          Read(FanSlot(1), ite::kFan1 + 1),
    Read(FanSlot(2), ite::kFan1 + 2),
};
constexpr ReadLayout kIteLayout = {.values = kIteValues, .commonTail = false};

// The VT82C686A, the same registers in its PCI window and on the SMBus.
constexpr RawStep kVt82c686aValues[] = {
    Read(VoltSlot(0), vt82c686a::kIn0 + 0),      Read(VoltSlot(1), vt82c686a::kIn0 + 1),
    Read(VoltSlot(2), vt82c686a::kIn0 + 2),      Read(VoltSlot(3), vt82c686a::kIn0 + 3),
    Read(VoltSlot(4), vt82c686a::kIn0 + 4),      Read(FanSlot(0), vt82c686a::kFan1),
    Read(FanSlot(1), vt82c686a::kFan2),          Read(TempSlot(0), vt82c686a::kTemperature1),
    Read(TempSlot(1), vt82c686a::kTemperature2), Read(TempSlot(2), vt82c686a::kTemperature3),
};
constexpr ReadLayout kVt82c686aLayout = {.values = kVt82c686aValues, .commonTail = false};

// The GL518SM and GL520SM: four inputs into slots 1 to 4, the temperature, and both fan
// counts in one word. The GL520SM's 0x0E is its second temperature or, in VIN4 mode
// (a profile of one temperature), the VIN4 input that slot 5 shows as -12V.
constexpr RawStep kFanWord = {RawStep::Op::FanWord, FanSlot(0), gl5xx::kFanCounts, FanSlot(1)};
constexpr RawStep kGl518Values[] = {
    Read(VoltSlot(1), gl5xx::kVin3),        Read(VoltSlot(2), gl5xx::kVin1),
    Read(VoltSlot(3), gl5xx::kVdd),         Read(VoltSlot(4), gl5xx::kVin2),
    Read(TempSlot(0), gl5xx::kTemperature), kFanWord,
};
constexpr RawStep kGl520Values[] = {
    Read(VoltSlot(1), gl5xx::kVin3),
    Read(VoltSlot(2), gl5xx::kVin1),
    Read(VoltSlot(3), gl5xx::kVdd),
    Read(VoltSlot(4), gl5xx::kVin2),
    Read(TempSlot(0), gl5xx::kTemperature),
    {RawStep::Op::RegisterByTempCount, TempSlot(1), gl5xx::kVin4OrTemperature2, VoltSlot(5)},
    kFanWord,
};
constexpr ReadLayout kGl518OverSmbus = {.values = kGl518Values};
constexpr ReadLayout kGl520OverSmbus = {.values = kGl520Values};

// The Winbond +5VSB and VBAT readings in bank 5.
constexpr RawStep kStandbyAndBattery[] = {Read(VoltSlot(7), winbond::kBanked0),
                                          Read(VoltSlot(8), winbond::kBanked1)};
constexpr BankedReads kWinbondBank5 = {.bank = winbond::kStandbyBank, .steps = kStandbyAndBattery};

// The MTP008's temperatures 2 and 3 are inputs 4 and 5.
constexpr RawStep kMtp008Temperatures[] = {Copy(TempSlot(1), VoltSlot(4)),
                                           Copy(TempSlot(2), VoltSlot(5))};

// The PC87366's voltage channels behind the slots; slot 6 has none.
constexpr VoltChannel kPc87366Channels[] = {
    {.slot = 0, .channel = 2}, {.slot = 1, .channel = 3},  {.slot = 2, .channel = 7},
    {.slot = 3, .channel = 1}, {.slot = 4, .channel = 5},  {.slot = 5, .channel = 6},
    {.slot = 7, .channel = 4}, {.slot = 8, .channel = 10},
};
constexpr BlockLayout kPc87366Blocks = {.volts = kPc87366Channels};

constexpr uint8_t kThmc50Temperatures[] = {thmc50::kLocal, thmc50::kRemote1, thmc50::kRemote2};

// ---- Conversions ------------------------------------------------------------------

constexpr VoltFormula kVt82c686aVolts[] = {
    {.slot = 0, .raw = 0, .scale = 0, .vt82c686aCounts = true},
    {.slot = 1, .raw = 1, .scale = 1, .vt82c686aCounts = true},
    {.slot = 2, .raw = 2, .scale = 2, .vt82c686aCounts = true},
    {.slot = 3, .raw = 3, .scale = 3, .vt82c686aCounts = true},
    {.slot = 4, .raw = 4, .scale = 4, .vt82c686aCounts = true},
};
// The SiS5595 takes its inputs in reverse.
constexpr VoltFormula kSis5595Volts[] = {
    {.slot = 1, .raw = 3, .scale = 1},
    {.slot = 2, .raw = 2, .scale = 2},
    {.slot = 3, .raw = 1, .scale = 3},
    {.slot = 4, .raw = 0, .scale = 4},
};
// The ALi M5897's inputs, each two counts above the byte.
constexpr VoltFormula kAliVolts[] = {
    {.slot = 0, .raw = 2, .scale = 0, .countOffset = 2},
    {.slot = 2, .raw = 0, .scale = 2, .countOffset = 2},
    {.slot = 3, .raw = 3, .scale = 3, .countOffset = 2},
    {.slot = 4, .raw = 1, .scale = 4, .countOffset = 2},
};
// The GL525SM's inputs, three counts above the byte (its +5V input three below).
constexpr VoltFormula kGl525Volts[] = {
    {.slot = 0, .raw = 0, .scale = 0, .countOffset = 3},
    {.slot = 1, .raw = 1, .scale = 1, .countOffset = 3},
    {.slot = 2, .raw = 2, .scale = 2, .countOffset = 3},
    {.slot = 4, .raw = 4, .scale = 4, .countOffset = 3},
    {.slot = 5, .raw = 5, .scale = 5, .countOffset = 3},
    {.slot = 3, .raw = 3, .scale = 3, .countOffset = -3},
};

// +5VSB and VBAT: the W83782D scales +5VSB as +5V; the W83627HF and W83697HF have a
// divider of their own. VBAT reads 16 mV per count on all of them and the ITE parts.
constexpr double kVbatVoltsPerCount = 0.016;
constexpr VoltFormula kW83782dStandby[] = {
    {.slot = 7, .raw = 7, .scale = 3},
    {.slot = 8, .raw = 8, .factor = kVbatVoltsPerCount},
};
constexpr VoltFormula kW83627hfStandby[] = {
    {.slot = 7, .raw = 7, .factor = 0.024242424242424242},
    {.slot = 8, .raw = 8, .factor = kVbatVoltsPerCount},
};
constexpr VoltFormula kIteStandby[] = {
    {.slot = 7, .raw = 7, .scale = 3},
    {.slot = 8, .raw = 8, .factor = kVbatVoltsPerCount},
};
// The LM81 kind derives its -12V slot 6 from input 5 through the -12V divider.
constexpr VoltFormula kLm81Minus12[] = {{.slot = 6, .raw = 5, .scale = 6}};
// The PC87366's +2.5V and battery channels, against its reference.
constexpr VoltFormula kPc87366Extra[] = {
    {.slot = 7, .raw = 7, .factor = 0.014929687500000002, .reference = kPc87366ReferenceVolts},
    {.slot = 8, .raw = 8, .factor = 0.018662109375, .reference = kPc87366ReferenceVolts},
};

// The negative rails read through positive dividers: a multiple of the reference comes off.
constexpr Rail kWinbondNegativeRails[] = {{5, Rail::Op::SubtractNegRef1, 3.6},
                                          {6, Rail::Op::SubtractNegRef2, 3.6}};
constexpr Rail kLm80NegativeRails[] = {{5, Rail::Op::SubtractNegRef1, 5},
                                       {6, Rail::Op::SubtractNegRef2, 5}};
constexpr Rail kLm81NegativeRail[] = {{6, Rail::Op::SubtractNegRef1, 5}};
constexpr Rail kGl520NegativeRail[] = {{5, Rail::Op::SubtractNegRef1, 5}};
constexpr Rail kGl525NegativeRail[] = {{5, Rail::Op::SubtractNegRef1, 2.57}};
constexpr Rail kSis950NegativeRail[] = {{6, Rail::Op::SubtractNegRef2, 4.096}};
constexpr Rail kIt8712fNegativeRails[] = {{5, Rail::Op::SubtractNegRef1, 4.096},
                                          {6, Rail::Op::SubtractNegRef2, 4.096}};
// The PC87366's -12V channel measures against +3.3V.
constexpr Rail kPc87366Minus12[] = {{5, Rail::Op::AddVolts, 3.3}};

// ---- Fan divisors -----------------------------------------------------------------

// The Winbond parts: fan 3 in 0x4B bits 6-7; the later parts keep bit 2 of each
// exponent in 0x5D bits 5, 6 and 7.
constexpr ExponentBits kFan3Bits67[] = {{.fan = 2, .shift = 6, .mask = 3}};
constexpr ExponentHighBit kHighBits567[] = {
    {.fan = 0, .bit = 5}, {.fan = 1, .bit = 6}, {.fan = 2, .bit = 7}};
constexpr ExponentHighBit kHighBits56[] = {{.fan = 0, .bit = 5}, {.fan = 1, .bit = 6}};
constexpr DivisorRegister kW83781dDivisors[] = {
    {.reg = lm78::kFanDivisor, .bits = kLm78DivisorBits},
    {.reg = winbond::kFan3Divisor, .bits = kFan3Bits67, .keep = 0x3F}};
constexpr DivisorLayout kW83781dDivisorLayout = {
    .reads = kW83781dDivisors, .writes = kW83781dDivisors, .storesThirdExponent = true};
constexpr DivisorRegister kWinbondDivisorReads[] = {
    {.reg = lm78::kFanDivisor, .bits = kLm78DivisorBits},
    {.reg = winbond::kVbatControl, .highBits = kHighBits567},
    {.reg = winbond::kFan3Divisor, .bits = kFan3Bits67}};
constexpr DivisorRegister kWinbondDivisorWrites[] = {
    {.reg = lm78::kFanDivisor, .bits = kLm78DivisorBits},
    {.reg = winbond::kFan3Divisor, .bits = kFan3Bits67, .keep = 0x3F},
    {.reg = winbond::kVbatControl, .highBits = kHighBits567, .keep = 0x1F}};
constexpr DivisorLayout kWinbondDivisorLayout = {
    .reads = kWinbondDivisorReads, .writes = kWinbondDivisorWrites, .storesThirdExponent = true};
// The W83697HF writes all three but reads fan 3 as the fixed divisor 2.
constexpr DivisorRegister kW83697hfDivisorReads[] = {
    {.reg = lm78::kFanDivisor, .bits = kLm78DivisorBits},
    {.reg = winbond::kVbatControl, .highBits = kHighBits56}};
constexpr DivisorLayout kW83697hfDivisorLayout = {
    .reads = kW83697hfDivisorReads, .writes = kWinbondDivisorWrites, .storesThirdExponent = true};

constexpr ExponentBits kW83l784rBits[] = {{.fan = 0, .shift = 0, .mask = 7},
                                          {.fan = 1, .shift = 4, .mask = 7}};
constexpr DivisorRegister kW83l784rDivisor[] = {
    {.reg = w83l784r::kFanDivisor, .bits = kW83l784rBits}};
constexpr DivisorLayout kW83l784rDivisorLayout = {
    .reads = kW83l784rDivisor, .writes = kW83l784rDivisor, .beforeSuperIo = true};

constexpr DivisorRegister kMtp008Divisors[] = {
    {.reg = lm78::kFanDivisor, .bits = kLm78DivisorBits},
    {.reg = mtp008::kFan3Divisor, .bits = kFan3Bits67, .keep = 0x3F}};
constexpr DivisorLayout kMtp008DivisorLayout = {
    .reads = kMtp008Divisors, .writes = kMtp008Divisors, .storesThirdExponent = true};

constexpr DivisorRegister kAliDivisors[] = {
    {.reg = lm78::kFanDivisor, .bits = kLm78DivisorBits},
    {.reg = ali_m5897::kFanControl, .highBits = kHighBits56, .keep = 0x1F}};
constexpr DivisorLayout kAliDivisorLayout = {.reads = kAliDivisors, .writes = kAliDivisors};

constexpr ExponentBits kLm80Bits[] = {{.fan = 0, .shift = 2, .mask = 3},
                                      {.fan = 1, .shift = 4, .mask = 3}};
constexpr DivisorRegister kLm80Divisor[] = {
    {.reg = lm80::kFanDivisor, .bits = kLm80Bits, .keep = 0xC0}};
constexpr DivisorLayout kLm80DivisorLayout = {
    .reads = kLm80Divisor, .writes = kLm80Divisor, .beforeSuperIo = true};

// The GL525SM: the write reads 0x05 first and keeps none of it.
constexpr ExponentBits kGl525Bits[] = {{.fan = 0, .shift = 5, .mask = 7},
                                       {.fan = 1, .shift = 2, .mask = 7}};
constexpr ExponentBits kGl525Fan3Bits[] = {{.fan = 2, .shift = 5, .mask = 7}};
constexpr DivisorRegister kGl525Divisors[] = {
    {.reg = gl525::kFanDivisor, .bits = kGl525Bits, .keep = 0x00},
    {.reg = gl525::kFan3Divisor, .bits = kGl525Fan3Bits}};
constexpr DivisorLayout kGl525DivisorLayout = {
    .reads = kGl525Divisors, .writes = kGl525Divisors, .beforeSuperIo = true};

constexpr ExponentBits kGl518Bits[] = {{.fan = 0, .shift = 6, .mask = 3},
                                       {.fan = 1, .shift = 4, .mask = 3}};
constexpr DivisorRegister kGl518Divisor[] = {
    {.reg = gl5xx::kFanDivisor, .bits = kGl518Bits, .keep = 0x07}};
constexpr DivisorLayout kGl518DivisorLayout = {
    .reads = kGl518Divisor, .writes = kGl518Divisor, .beforeSuperIo = true};

constexpr ExponentBits kIteBits[] = {{.fan = 0, .shift = 0, .mask = 7},
                                     {.fan = 1, .shift = 3, .mask = 7}};
constexpr DivisorRegister kIteDivisor[] = {{.reg = ite::kFanDivisor, .bits = kIteBits}};
constexpr DivisorLayout kIteDivisorLayout = {
    .reads = kIteDivisor, .writes = kIteDivisor, .beforeSuperIo = true};

// The PC87366's fan block: the control offsets of fans 1 to 3; it takes no writes.
constexpr ExponentBits kPcFan1[] = {{.fan = 0, .shift = 5, .mask = 3}};
constexpr ExponentBits kPcFan2[] = {{.fan = 1, .shift = 5, .mask = 3}};
constexpr ExponentBits kPcFan3[] = {{.fan = 2, .shift = 5, .mask = 3}};
constexpr DivisorRegister kPcDivisors[] = {
    {.reg = pc87366::kFan1Control + 0 * pc87366::kFanStride, .bits = kPcFan1},
    {.reg = pc87366::kFan1Control + 1 * pc87366::kFanStride, .bits = kPcFan2},
    {.reg = pc87366::kFan1Control + 2 * pc87366::kFanStride, .bits = kPcFan3}};
constexpr DivisorLayout kPcDivisorLayout = {.place = DivisorLayout::Place::FanBlockPorts,
                                            .reads = kPcDivisors};

// The SMSC Super-I/O's runtime block: fan 1 in bits 4-5, fan 2 in bits 6-7.
constexpr ExponentBits kSmscBits[] = {{.fan = 0, .shift = 4, .mask = 3},
                                      {.fan = 1, .shift = 6, .mask = 3}};
constexpr DivisorRegister kSmscDivisor[] = {{.reg = lpc47::kFanDivisors, .bits = kSmscBits}};
constexpr DivisorLayout kSmscDivisorLayout = {
    .place = DivisorLayout::Place::RuntimePorts, .reads = kSmscDivisor, .writes = kSmscDivisor};

// ---- Sensor types -----------------------------------------------------------------

constexpr SensorTypeLayout kWinbondSensorTypes = {
    .encoding = SensorTypeLayout::Encoding::FlagBits,
    .reg = winbond::kVbatControl,
    .firstBit = 1,
    .inputs = 3,
    .keep = 0xF1,
    .orReg = winbond::kDiodeMode,
    .orBits = 0x70,
};
constexpr SensorTypeLayout kW83l784rSensorTypes = {
    .encoding = SensorTypeLayout::Encoding::BitPairs, .reg = w83l784r::kSensorType, .inputs = 2};
constexpr SensorTypeLayout kIteSensorTypes = {
    .encoding = SensorTypeLayout::Encoding::DiodeAndThermistor,
    .reg = ite::kSensorMode,
    .inputs = 3};
constexpr SensorTypeLayout kAliSensorTypes = {.encoding = SensorTypeLayout::Encoding::FlagBits,
                                              .reg = ali_m5897::kFanControl,
                                              .firstBit = 3,
                                              .inputs = 1,
                                              .keep = 0xF7};
constexpr SensorTypeLayout kPc87366SensorTypes = {.encoding = SensorTypeLayout::Encoding::Memory,
                                                  .inputs = 3};

// ---- Start of monitoring ----------------------------------------------------------

// The Genesys parts start by bit 6 of 0x03; the GL520SM keeps bit 4 there, its VIN4
// mode, which the profile was set from. The ITE parts start by bit 0 of 0x00.
constexpr StartWrite kGenesysStart = {.reg = gl5xx::kConfiguration, .value = 0x40};
constexpr StartWrite kGl520Start = {.reg = gl5xx::kConfiguration, .value = 0x40, .keep = 0x10};
constexpr StartWrite kIteStart = {.reg = ite::kConfiguration, .value = 0x01};

// ---- Profiles ---------------------------------------------------------------------

// r(0x57) bit 0 of the MTP008: a third temperature in place of the -12V input.
constexpr BitRule kMtp008Rules[] = {{0x01, &P::tempCount, 3, 2}, {0x01, &P::slotMinus12, N, 5}};
// r(0x16) bit 2 of the LM87 kind: the inputs of channels 1, 2 and 7 carry a temperature.
constexpr BitRule kLm87Rules[] = {{0x04, &P::tempCount, 3, 2},
                                  {0x04, &P::slotVccp2, N, 5},
                                  {0x04, &P::slotAlt, N, 0},
                                  {0x04, &P::slotMinus12, N, 6}};
// r(0x03) bit 4 of the GL520SM: the second temperature input measures -12V.
constexpr BitRule kGl520Rules[] = {{0x10, &P::tempCount, 1, 2}, {0x10, &P::slotMinus12, 5, N}};
// r(0x04) of the GL525SM: bit 1 a third temperature in place of Vbat, bit 4 a third fan.
constexpr BitRule kGl525Rules[] = {{0x02, &P::tempCount, 3, 2},
                                   {0x02, &P::slotVbat, N, 1},
                                   {0x10, &P::fanCount, 3, 2},
                                   {0x10, &P::fanDivisorCount, 3, 2}};
// r(0x40) bit 7 of the 0xD0 family: a third temperature.
constexpr BitRule kThmc50Rules[] = {{0x80, &P::tempCount, 3, 2}};

constexpr Id kCompanyThenRevisionLow[] = {
    {.field = Id::Field::Company, .reg = lm78::kCompanyId},
    {.field = Id::Field::Revision, .reg = lm78::kRevision, .mask = 0x0F}};
constexpr Id kRevision3F[] = {{.field = Id::Field::Revision, .reg = lm78::kRevision}};
constexpr Id kGenesysRevision[] = {{.field = Id::Field::Revision, .reg = gl5xx::kRevision}};
constexpr Id kSuperIoRevision[] = {
    {.field = Id::Field::Revision, .reg = superio_reg::kRevision, .superIo = true}};
constexpr Id kRevisionThenCompany[] = {{.field = Id::Field::Revision, .reg = lm78::kRevision},
                                       {.field = Id::Field::Company, .reg = lm78::kCompanyId}};

// Positive factors for the negative rails: the readout subtracts negRef multiples.
constexpr ProfileScales kLm80Scales = {
    {0.01316, 0.01316, 0.01736666666666667, 0.026326530612244898, 0.06315614617940199,
     0.05481792717086835, 0.03222222222222222},
    4.481792717086835,
    2.2222222222222223};
constexpr ProfileScales kW83781dScales = {
    {K, K, K, K, 0.0608, -0.05562913907284768, -0.0240794701986755}, K, K};
constexpr ProfileScales kAs99127fScales = {{K, K, K, K, 0.0608, K, -0.0240794701986755}, K, K};
constexpr ProfileScales kWinbondScales = {
    {K, K, K, K, 0.0608, 0.0822857142857143, 0.05028571428571429},
    4.142857142857143,
    2.142857142857143};
// The LM81 kind derives slots 5 and 6 from one input; slot 6 is scaled by the -12V divider.
constexpr ProfileScales kLm81Scales = {
    {0.013, 0.0141, 0.0172, 0.026, 0.0625, 0.0141, 0.0141 * 6.8}, 5.8, K};
constexpr ProfileScales kAdm1025Scales = {
    {0.013, 0.012, 0.0172, 0.026, 0.0625, 0.0172, -0.02666666666666667 * 6.8}, 5.8, K};
// Applied to 25 x raw + 133 by the readout.
constexpr ProfileScales kVt82c686aScales = {
    {0.00047564687975646877, 0.00047564687975646877, 0.0006354642313546423, 0.0009893455098934551,
     0.002397260273972603, K, K},
    K,
    K};
constexpr ProfileScales kGl518Scales = {
    {K, 0.019, 0.019, 0.023, 0.07963829787234042, 0.095, K}, 4.0, K};
constexpr ProfileScales kGl525Scales = {
    {0.020078, 0.019, 0.020078, 0.028682857142857142, 0.08415672340425531, 0.150585, K}, 7.5, K};
constexpr ProfileScales kSis950Scales = {
    {K, K, K, K, K, -0.05562913907284768, 0.05028571428571429}, K, 2.142857142857143};
constexpr ProfileScales kIt8712fScales = {
    {K, K, K, K, K, 0.0822857142857143, 0.05028571428571429}, 4.142857142857143, 2.142857142857143};
constexpr ProfileScales kAliScales = {
    {K, K, K, 0.021333333333333333, 0.06706382978723405, K, K}, K, K};
// The PC87366 converts against its 1.235 V reference.
constexpr double kPcRef = kPc87366ReferenceVolts;
constexpr ProfileScales kPc87366Scales = {
    {kPcRef * 0.018662109375, kPcRef * 0.011675781250000001, kPcRef * 0.018662109375,
     kPcRef * 0.018662109375, kPcRef * 0.05837890625, kPcRef * -0.0555078125, K},
    K,
    K};

//                                volt temp fan fdiv maxd styp 12V
constexpr ProfileCounts kLm78Counts = {7, 1, 3, 2, 3, 0, 1};
constexpr ProfileCounts kW83781dCounts = {7, 3, 3, 3, 3, 0, 1};
constexpr ProfileCounts kW83782dCounts = {7, 3, 3, 3, 7, 3, 1};
constexpr ProfileCounts kLm87Counts = {6, 2, 2, 2, 3, 0, 1};
constexpr ProfileCounts kSis5595Counts = {4, 1, 2, 2, 3, 0, 1};
constexpr ProfileCounts kGl518Counts = {4, 1, 2, 2, 3, 0, 1};
constexpr ProfileCounts kIteCounts = {7, 3, 3, 2, 7, 3, 1};
constexpr ProfileCounts kThmc50Counts = {0, 2, 0, 0, 3, 0, 1};
//                               Vccp1 ch1 ch2 -5V -12V Vbat
constexpr ProfileSlots kLm78Slots = {0, 1, N, 6, 5, N};
constexpr ProfileSlots kStandbySlots = {0, 1, 7, 6, 5, 8};
constexpr ProfileSlots kLm81Slots = {1, 5, 0, N, 6, N};
constexpr ProfileSlots kVccp1InSlot1 = {1, N, N, N, N, N};
constexpr ProfileSlots kNoSlots = {N, N, N, N, N, N};

constexpr ProfileRow Profile(ProfileCounts counts, ProfileSlots slots, ProfileScales scales = {}) {
    return {.known = true, .counts = counts, .slots = slots, .scales = scales};
}

constexpr ProfileRow Conditional(ProfileCounts counts, ProfileSlots slots, uint8_t reg,
                                 std::span<const BitRule> rules, ProfileScales scales = {}) {
    return {.known = true,
            .counts = counts,
            .slots = slots,
            .conditionRegister = reg,
            .rules = rules,
            .scales = scales};
}

constexpr ProfileRow WithIdentity(ProfileRow row, std::span<const IdentityRead> reads) {
    row.identity = reads;
    return row;
}

constexpr SteppingVariant kAdm1028Stepping = {.stepping = 0xD0, .code = chip::kAdm1028};

constexpr ProfileRow Thmc50Profile() {
    ProfileRow row =
        WithIdentity(Conditional(kThmc50Counts, kNoSlots, thmc50::kConfiguration, kThmc50Rules),
                     kRevisionThenCompany);
    row.variant = kAdm1028Stepping;
    return row;
}

// ---- The rows ---------------------------------------------------------------------

constexpr ChipDescriptor kNoChip = {
    .code = chip::kNone,
    .overIsa = nullptr,
    .overSmbus = nullptr,
    .divisors = nullptr,
    .profile = Profile({0, 1, 0, 0, 3, 0, 1}, kNoSlots),
    .start = std::nullopt,
};

// The Winbond family: temperatures 2 and 3 in banks 1 and 2 over ISA, at the
// sub-clients over the SMBus; the later parts with positive dividers on -12V and -5V.
constexpr ChipDescriptor Winbond(int32_t code) {
    return {.code = code,
            .bankedTemperatures = true,
            .divisors = &kW83781dDivisorLayout,
            .profile = Profile(kW83781dCounts, kLm78Slots, kWinbondScales),
            .subClientRegister = winbond::kSubClients};
}

constexpr ChipDescriptor kW83781dRow = [] {
    ChipDescriptor d = Winbond(chip::kW83781d);
    d.profile.scales = kW83781dScales;
    return d;
}();
constexpr ChipDescriptor kAs99127fRow = [] {
    ChipDescriptor d = Winbond(chip::kAs99127f);
    d.profile.scales = kAs99127fScales;
    return d;
}();
constexpr ChipDescriptor kAs99127fRev2Row = [] {
    ChipDescriptor d = Winbond(chip::kAs99127fRev2);
    d.corrections = kWinbondNegativeRails;
    return d;
}();
// The W83627HF and W83782D: +5VSB and VBAT in bank 5, three sensor types.
constexpr ChipDescriptor WinbondWithStandby(int32_t code, std::span<const VoltFormula> standby) {
    ChipDescriptor d = Winbond(code);
    d.bankedReads = kWinbondBank5;
    d.extraRails = standby;
    d.corrections = kWinbondNegativeRails;
    d.divisors = &kWinbondDivisorLayout;
    d.sensorTypes = &kWinbondSensorTypes;
    d.profile = Profile(kW83782dCounts, kStandbySlots, kWinbondScales);
    d.altVoltLabel = "+5Vsb";
    return d;
}
constexpr ChipDescriptor kW83627hfRow = WinbondWithStandby(chip::kW83627hf, kW83627hfStandby);
constexpr ChipDescriptor kW83782dRow = WinbondWithStandby(chip::kW83782d, kW83782dStandby);
constexpr ChipDescriptor kW83783sRow = [] {
    ChipDescriptor d = Winbond(chip::kW83783s);
    d.corrections = kWinbondNegativeRails;
    d.divisors = &kWinbondDivisorLayout;
    d.sensorTypes = &kWinbondSensorTypes;
    d.profile = Profile({7, 2, 3, 3, 7, 2, 1}, {0, N, N, 6, 5, N}, kWinbondScales);
    return d;
}();
// The W83697HF: +5VSB and VBAT as the W83627HF, but no sensor-type register the
// program writes, and its +2.5V label although slot 7 is channel 2.
constexpr ChipDescriptor kW83697hfRow = [] {
    ChipDescriptor d = Winbond(chip::kW83697hf);
    d.bankedReads = kWinbondBank5;
    d.extraRails = kW83627hfStandby;
    d.corrections = kWinbondNegativeRails;
    d.divisors = &kW83697hfDivisorLayout;
    d.profile = Profile({7, 2, 2, 2, 7, 2, 1}, {0, N, 7, 6, 5, 8}, kWinbondScales);
    return d;
}();
// The W83L784R, on the SMBus only: divisors in 0x49, sensor types in 0x53, sub-clients
// named by 0x4B.
constexpr ChipDescriptor kW83l784rRow = [] {
    ChipDescriptor d = Winbond(chip::kW83l784r);
    d.corrections = kWinbondNegativeRails;
    d.divisors = &kW83l784rDivisorLayout;
    d.sensorTypes = &kW83l784rSensorTypes;
    d.profile = Profile({4, 3, 2, 2, 7, 2, 0}, {0, N, N, N, N, 1}, kWinbondScales);
    d.subClientRegister = w83l784r::kSubClients;
    return d;
}();

constexpr ChipDescriptor kRows[] = {
    kNoChip,
    {.code = chip::kLm78, .profile = Profile(kLm78Counts, kLm78Slots)},
    {.code = chip::kLm78J, .profile = Profile(kLm78Counts, kLm78Slots)},
    {.code = chip::kLm79, .profile = Profile(kLm78Counts, kLm78Slots)},
    {.code = chip::kMtp008,
     .tailCopies = kMtp008Temperatures,
     .divisors = &kMtp008DivisorLayout,
     .profile = Conditional({7, 2, 3, 3, 3, 0, 1}, kLm78Slots, mtp008::kPinControl, kMtp008Rules)},
    {.code = chip::kLm80,
     .corrections = kLm80NegativeRails,
     .halfDegreeRegister = lm80::kTemperatureLow,
     .divisors = &kLm80DivisorLayout,
     .profile = Profile({7, 1, 2, 2, 3, 0, 1}, kLm78Slots, kLm80Scales)},
    kW83781dRow,
    kAs99127fRow,
    kAs99127fRev2Row,
    kW83627hfRow,
    kW83782dRow,
    kW83783sRow,
    kW83697hfRow,
    kW83l784rRow,
    {.code = chip::kLm81Class,
     .extraRails = kLm81Minus12,
     .corrections = kLm81NegativeRail,
     .halfDegreeRegister = lm81::kTemperatureLow,
     .profile = WithIdentity(Profile({6, 1, 2, 2, 3, 0, 1}, kLm81Slots, kLm81Scales),
                             kCompanyThenRevisionLow)},
    {.code = chip::kLm87Class,
     .overSmbus = &kLm87OverSmbus,
     .extraRails = kLm81Minus12,
     .corrections = kLm81NegativeRail,
     .profile = WithIdentity(
         Conditional(kLm87Counts, kLm81Slots, lm87::kChannelMode, kLm87Rules, kLm81Scales),
         kCompanyThenRevisionLow)},
    {.code = chip::kAdm1025Class,
     .overSmbus = &kAdm1025OverSmbus,
     .profile = WithIdentity(Profile({6, 2, 0, 0, 3, 0, 1}, {1, 5, 0, N, N, N}, kAdm1025Scales),
                             kCompanyThenRevisionLow)},
    {.code = chip::kSis5595,
     .volts = kSis5595Volts,
     .temps = {.form = TempRule::Form::Sis5595Diode, .inputs = 1},
     .profile = Profile(kSis5595Counts, kVccp1InSlot1)},
    {.code = chip::kSis5595b,
     .overIsa = &kSis5595bOverIsa,
     .volts = kSis5595Volts,
     .temps = {.form = TempRule::Form::Sis5595Diode, .inputs = 1},
     .profile = Profile(kSis5595Counts, kVccp1InSlot1)},
    {.code = chip::kVt82c686a,
     .overIsa = nullptr,
     .overSmbus = &kVt82c686aLayout,
     .overWindow = &kVt82c686aLayout,
     .volts = kVt82c686aVolts,
     .temps = {.form = TempRule::Form::Vt82c686aCurve, .inputs = 3},
     .profile = WithIdentity(Profile({5, 3, 2, 2, 3, 0, 1}, {0, N, 1, N, N, N}, kVt82c686aScales),
                             kRevision3F)},
    {.code = chip::kGl518sm,
     .overSmbus = &kGl518OverSmbus,
     .temps = {.form = TempRule::Form::OffsetCounts, .offsetCounts = 119, .inputs = 1},
     .fanClock = kGenesysFanClock,
     .divisors = &kGl518DivisorLayout,
     .profile = WithIdentity(Profile(kGl518Counts, kVccp1InSlot1, kGl518Scales), kGenesysRevision),
     .start = kGenesysStart},
    {.code = chip::kGl520sm,
     .overSmbus = &kGl520OverSmbus,
     .temps = {.form = TempRule::Form::OffsetCounts, .offsetCounts = 130, .inputs = 2},
     .corrections = kGl520NegativeRail,
     .fanClock = kGenesysFanClock,
     .divisors = &kGl518DivisorLayout,
     .profile = WithIdentity(Conditional({4, 2, 2, 2, 3, 0, 1}, kVccp1InSlot1,
                                         gl5xx::kConfiguration, kGl520Rules, kGl518Scales),
                             kGenesysRevision),
     .start = kGl520Start},
    {.code = chip::kGl525sm,
     .overSmbus = &kGl525OverSmbus,
     .volts = kGl525Volts,
     .corrections = kGl525NegativeRail,
     .divisors = &kGl525DivisorLayout,
     .profile = WithIdentity(Conditional({6, 2, 2, 2, 3, 0, 1}, {0, N, N, N, 5, 1},
                                         gl525::kExtraInputs, kGl525Rules, kGl525Scales),
                             kGenesysRevision),
     .start = kGenesysStart},
    {.code = chip::kSis950,
     .overIsa = &kIteLayout,
     .overSmbus = &kIteLayout,
     .extraRails = kIteStandby,
     .corrections = kSis950NegativeRail,
     .divisors = &kIteDivisorLayout,
     .sensorTypes = &kIteSensorTypes,
     .profile = Profile(kIteCounts, kStandbySlots, kSis950Scales),
     .start = kIteStart,
     .altVoltLabel = "+5Vsb"},
    {.code = chip::kIt8712f,
     .overIsa = &kIteLayout,
     .overSmbus = &kIteLayout,
     .extraRails = kIteStandby,
     .corrections = kIt8712fNegativeRails,
     .divisors = &kIteDivisorLayout,
     .sensorTypes = &kIteSensorTypes,
     .profile = Profile(kIteCounts, kStandbySlots, kIt8712fScales),
     .start = kIteStart,
     .altVoltLabel = "+5Vsb"},
    {.code = chip::kAliM5897,
     .overSmbus = &kAliOverSmbus,
     .volts = kAliVolts,
     .fanClock = kAliFanClock,
     .divisors = &kAliDivisorLayout,
     .sensorTypes = &kAliSensorTypes,
     .profile = Profile({4, 2, 2, 3, 3, 1, 1}, {0, N, N, N, N, N}, kAliScales)},
    {.code = chip::kPc87366,
     .overIsa = nullptr,
     .overSmbus = nullptr,
     .overBlocks = &kPc87366Blocks,
     .extraRails = kPc87366Extra,
     .corrections = kPc87366Minus12,
     .fanClock = kGenesysFanClock,
     .divisors = &kPcDivisorLayout,
     .sensorTypes = &kPc87366SensorTypes,
     .profile = WithIdentity(Profile({7, 3, 3, 0, 3, 3, 1}, {0, 1, 7, N, 5, 8}, kPc87366Scales),
                             kSuperIoRevision)},
    {.code = chip::kThmc50Class,
     .directTemperatures = kThmc50Temperatures,
     .profile = Thmc50Profile()},
    {.code = chip::kAdm1028, .directTemperatures = kThmc50Temperatures, .profile = Thmc50Profile()},
};

// A code no row names: the LM78 kind, which every other chip follows, and no profile.
constexpr ChipDescriptor kEveryOtherChip = {.code = -1};

}  // namespace

const DivisorLayout& SuperIoDivisors() {
    return kSmscDivisorLayout;
}

const ChipDescriptor& DescriptorOf(int32_t chipId) {
    for (const ChipDescriptor& row : kRows) {
        if (row.code == chipId)
            return row;
    }
    return kEveryOtherChip;
}

}  // namespace kelvora
