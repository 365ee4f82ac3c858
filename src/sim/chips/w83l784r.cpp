// Winbond W83L784R, an SMBus-only part: Winbond's vendor word in registers 0x4C (low
// byte, 0xA3) and 0x4D (high byte, 0x5C), the chip ID 0x50 in 0x4E, and temperatures
// 2 and 3 from two sub-clients whose addresses register 0x4B gives.
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"
#include "sim/chips/subclient_source.h"

namespace kelvora::sim {

namespace {

using namespace inputs;

enum : uint8_t { kSub1Temp = 1, kSub2Temp = 2 };

class W83l784rChip : public MonitorChip, public SubclientSource {
  public:
    explicit W83l784rChip(const ChipDesign& d) : MonitorChip(d) {}

    int SubclientCount() const override { return 2; }
    bool SubclientAddress(int i, uint8_t& address) const override {
        const uint8_t r = regs_.Get(0x4B);
        const unsigned field = i == 0 ? r : r >> 4;
        if ((field & 0x08) != 0)
            return false;
        address = static_cast<uint8_t>(0x48 | (field & 7));
        return true;
    }
    uint8_t SubclientAddressRegister() const override { return 0x4B; }
    std::unique_ptr<WinbondSubclient> MakeSubclient(int i) override {
        return std::make_unique<WinbondSubclient>(sub_[i][0], sub_[i][1]);
    }

  protected:
    void StoreSpecial(const InputDef& input, double value) override {
        auto& t = sub_[input.special == kSub1Temp ? 0 : 1];
        HalfDegrees(value, t[0], t[1]);
    }

  private:
    std::array<std::array<uint8_t, 2>, 2> sub_{};  // the sub-clients' readings
};

int W83l784rFanDivExp(const MonitorChip& chip, int fan) {
    const uint8_t r = chip.Reg(0x49);
    return fan == 0 ? r & 7 : (r >> 4) & 7;
}

constexpr std::array<RegInit, 11> kW83l784rRegs{{
    {0x2B, 0x3F, 0x00, 0xFF},  // limits
    {0x40, 0x40, 0x08, 0x7F},
    {0x43, 0x44, 0x00, 0xFF},
    {0x47, 0x47, 0x00, 0x00},  // VID pins
    {0x49, 0x49, 0x11, 0x77},  // fan divisors 2 and 2
    {0x4A, 0x4A, 0x00, 0xFF},
    {0x4B, 0x4B, 0x12, 0xFF},  // sub-clients at 0x4A (temperature 2) and 0x49 (temperature 3)
    {0x4C, 0x4C, 0xA3, 0x00},  // vendor word, low byte
    {0x4D, 0x4D, 0x5C, 0x00},  // vendor word, high byte
    {0x4E, 0x4E, 0x50, 0x00},  // chip ID
    {0x53, 0x53, 0x0F, 0x0F},  // both local inputs in diode mode
}};

constexpr std::array<InputDef, 9> kW83l784rInputs{{
    Volt("in0", 0x20, 0.016, kVcore),
    Volt("in1", 0x21, 0.016, 3.0),  // VBAT
    Volt("in2", 0x22, 0.016, 3.3),
    Volt("in3", 0x23, 0.02688, 5.0),
    Temp("temp1", 0x27, kTemp1),
    Special("temp2", kSub1Temp, kTemp2),
    Special("temp3", kSub2Temp, kTemp3),
    Fan("fan1", 0x28, 0, kFan1),
    Fan("fan2", 0x29, 1, kFan2),
}};

constexpr ChipDesign kW83l784r{.name = "W83L784R",
                               .places = kSmbusOnly,
                               .common = kW83l784rRegs,
                               .inputs = kW83l784rInputs,
                               .fanDivExp = &W83l784rFanDivExp};

}  // namespace

void AppendW83l784rEntries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kW83l784r, W83l784rChip>());
}

}  // namespace kelvora::sim
