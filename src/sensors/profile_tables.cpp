#include "sensors/profile_tables.h"

namespace kelvora {

namespace {

constexpr int32_t N = -1;                   // no such channel
constexpr std::nullopt_t K = std::nullopt;  // keep the default factor

using P = ChipProfile;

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
constexpr BitRule kD0Rules[] = {{0x80, &P::tempCount, 3, 2}};

using I = IdentityReads;

constexpr ProfileRow kProfiles[] = {
    //  code  volt temp fan fdiv maxd styp 12V      Vccp1 ch1 ch2 -5V -12V Vbat
    {0x00, {0, 1, 0, 0, 3, 0, 1}, {N, N, N, N, N, N}, -1, {}, I::kNone},
    {0x10, {7, 1, 3, 2, 3, 0, 1}, {0, 1, N, 6, 5, N}, -1, {}, I::kNone},
    {0x11, {7, 1, 3, 2, 3, 0, 1}, {0, 1, N, 6, 5, N}, -1, {}, I::kNone},
    {0x12, {7, 1, 3, 2, 3, 0, 1}, {0, 1, N, 6, 5, N}, -1, {}, I::kNone},
    {0x18, {7, 2, 3, 3, 3, 0, 1}, {0, 1, N, 6, 5, N}, 0x57, kMtp008Rules, I::kNone},
    {0x20, {7, 1, 2, 2, 3, 0, 1}, {0, 1, N, 6, 5, N}, -1, {}, I::kNone},
    {0x30, {7, 3, 3, 3, 3, 0, 1}, {0, 1, N, 6, 5, N}, -1, {}, I::kNone},
    {0x31, {7, 3, 3, 3, 3, 0, 1}, {0, 1, N, 6, 5, N}, -1, {}, I::kNone},
    {0x32, {7, 3, 3, 3, 3, 0, 1}, {0, 1, N, 6, 5, N}, -1, {}, I::kNone},
    {0x33, {7, 3, 3, 3, 7, 3, 1}, {0, 1, 7, 6, 5, 8}, -1, {}, I::kNone},
    {0x34, {7, 3, 3, 3, 7, 3, 1}, {0, 1, 7, 6, 5, 8}, -1, {}, I::kNone},
    {0x35, {7, 2, 3, 3, 7, 2, 1}, {0, N, N, 6, 5, N}, -1, {}, I::kNone},
    {0x36, {7, 2, 2, 2, 7, 2, 1}, {0, N, 7, 6, 5, 8}, -1, {}, I::kNone},
    {0x37, {4, 3, 2, 2, 7, 2, 0}, {0, N, N, N, N, 1}, -1, {}, I::kNone},
    {0x40, {6, 1, 2, 2, 3, 0, 1}, {1, 5, 0, N, 6, N}, -1, {}, I::kCompanyThenRevisionLow},
    {0x50, {6, 2, 2, 2, 3, 0, 1}, {1, 5, 0, N, 6, N}, 0x16, kLm87Rules, I::kCompanyThenRevisionLow},
    {0x58, {6, 2, 0, 0, 3, 0, 1}, {1, 5, 0, N, N, N}, -1, {}, I::kCompanyThenRevisionLow},
    {0x60, {4, 1, 2, 2, 3, 0, 1}, {1, N, N, N, N, N}, -1, {}, I::kNone},
    {0x61, {4, 1, 2, 2, 3, 0, 1}, {1, N, N, N, N, N}, -1, {}, I::kNone},
    {0x70, {5, 3, 2, 2, 3, 0, 1}, {0, N, 1, N, N, N}, -1, {}, I::kRevision3F},
    {0x80, {4, 1, 2, 2, 3, 0, 1}, {1, N, N, N, N, N}, -1, {}, I::kRevision01},
    {0x88, {4, 2, 2, 2, 3, 0, 1}, {1, N, N, N, N, N}, 0x03, kGl520Rules, I::kRevision01},
    {0x90, {6, 2, 2, 2, 3, 0, 1}, {0, N, N, N, 5, 1}, 0x04, kGl525Rules, I::kRevision01},
    {0xA0, {7, 3, 3, 2, 7, 3, 1}, {0, 1, 7, 6, 5, 8}, -1, {}, I::kNone},
    {0xA1, {7, 3, 3, 2, 7, 3, 1}, {0, 1, 7, 6, 5, 8}, -1, {}, I::kNone},
    {0xB0, {4, 2, 2, 3, 3, 1, 1}, {0, N, N, N, N, N}, -1, {}, I::kNone},
    {0xC0, {7, 3, 3, 0, 3, 3, 1}, {0, 1, 7, N, 5, 8}, -1, {}, I::kRevisionSio27},
    {0xD0, {0, 2, 0, 0, 3, 0, 1}, {N, N, N, N, N, N}, 0x40, kD0Rules, I::kRevisionThenCompany},
    {0xD8, {0, 2, 0, 0, 3, 0, 1}, {N, N, N, N, N, N}, 0x40, kD0Rules, I::kRevisionThenCompany},
};

// Positive factors for the negative rails: the readout subtracts negRef multiples.
constexpr ProfileScales kLm80 = {{0.01316, 0.01316, 0.01736666666666667, 0.026326530612244898,
                                  0.06315614617940199, 0.05481792717086835, 0.03222222222222222},
                                 4.481792717086835,
                                 2.2222222222222223};
constexpr ProfileScales kW83781d = {
    {K, K, K, K, 0.0608, -0.05562913907284768, -0.0240794701986755}, K, K};
constexpr ProfileScales kAs99127fOld = {{K, K, K, K, 0.0608, K, -0.0240794701986755}, K, K};
constexpr ProfileScales kWinbond = {{K, K, K, K, 0.0608, 0.0822857142857143, 0.05028571428571429},
                                    4.142857142857143,
                                    2.142857142857143};
// The LM81 kind derives slots 5 and 6 from one input; slot 6 is scaled by the -12V divider.
constexpr ProfileScales kLm81 = {
    {0.013, 0.0141, 0.0172, 0.026, 0.0625, 0.0141, 0.0141 * 6.8}, 5.8, K};
constexpr ProfileScales kAdm1025 = {
    {0.013, 0.012, 0.0172, 0.026, 0.0625, 0.0172, -0.02666666666666667 * 6.8}, 5.8, K};
// Applied to 25 x raw + 133 by the readout.
constexpr ProfileScales kVia = {
    {0.00047564687975646877, 0.00047564687975646877, 0.0006354642313546423, 0.0009893455098934551,
     0.002397260273972603, K, K},
    K,
    K};
constexpr ProfileScales kGl518 = {{K, 0.019, 0.019, 0.023, 0.07963829787234042, 0.095, K}, 4.0, K};
constexpr ProfileScales kGl525 = {
    {0.020078, 0.019, 0.020078, 0.028682857142857142, 0.08415672340425531, 0.150585, K}, 7.5, K};
constexpr ProfileScales kSis950 = {
    {K, K, K, K, K, -0.05562913907284768, 0.05028571428571429}, K, 2.142857142857143};
constexpr ProfileScales kIt8712 = {
    {K, K, K, K, K, 0.0822857142857143, 0.05028571428571429}, 4.142857142857143, 2.142857142857143};
constexpr ProfileScales kAliM5897 = {
    {K, K, K, 0.021333333333333333, 0.06706382978723405, K, K}, K, K};
// The PC87366 converts against its 1.235 V reference.
constexpr double kPc87366Ref = 1.235;
constexpr ProfileScales kPc87366 = {
    {kPc87366Ref * 0.018662109375, kPc87366Ref * 0.011675781250000001, kPc87366Ref * 0.018662109375,
     kPc87366Ref * 0.018662109375, kPc87366Ref * 0.05837890625, kPc87366Ref * -0.0555078125, K},
    K,
    K};

struct ScaleRow {
    int32_t code;
    const ProfileScales* scales;
};

constexpr ScaleRow kScales[] = {
    {0x20, &kLm80},    {0x30, &kW83781d}, {0x31, &kAs99127fOld}, {0x32, &kWinbond},
    {0x33, &kWinbond}, {0x34, &kWinbond}, {0x35, &kWinbond},     {0x36, &kWinbond},
    {0x37, &kWinbond}, {0x40, &kLm81},    {0x50, &kLm81},        {0x58, &kAdm1025},
    {0x70, &kVia},     {0x80, &kGl518},   {0x88, &kGl518},       {0x90, &kGl525},
    {0xA0, &kSis950},  {0xA1, &kIt8712},  {0xB0, &kAliM5897},    {0xC0, &kPc87366},
};

}  // namespace

const ProfileRow* FindProfile(int32_t chipId) {
    for (const ProfileRow& row : kProfiles) {
        if (row.code == chipId)
            return &row;
    }
    return nullptr;
}

const ProfileScales* FindScales(int32_t chipId) {
    for (const ScaleRow& row : kScales) {
        if (row.code == chipId)
            return row.scales;
    }
    return nullptr;
}

}  // namespace kelvora
