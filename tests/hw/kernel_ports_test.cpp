/*
 * Asks for port ranges through MayUsePorts and checks who may use them, what is recorded and what
 * the user is told. The system is built on a platform that carries a claim source and a warnings
 * sink, both faked here. A range that is not free leaves a record in s.hw.kernelHeld and one
 * written line, and a later question about the same range is answered from that record.
 * KernelHeldLine turns a record into the line, and the last test calls it directly.
 */
#include "hw/kernel_ports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_output.h"
#include "system.h"

namespace kelvora {
namespace {

// Answers every range with the same claim and counts the questions.
class FixedClaims : public PortClaims {
  public:
    explicit FixedClaims(PortClaim claim) : claim_(std::move(claim)) {}
    // Keeps whether the latest question carried a place; earlier answers are overwritten.
    PortClaim Holder(PortSpan, const PciPlace* place) override {
        ++asked;
        withPlace = place != nullptr;
        return claim_;
    }
    int asked = 0;
    bool withPlace = false;

  private:
    PortClaim claim_;
};

class Lines : public TextOutput {
  public:
    // Copies each view into a string of its own, since the caller's text may be gone when the test
    // looks. One element is one call, so written.size() counts messages, not lines.
    void Write(std::string_view lines) override { written.emplace_back(lines); }
    std::vector<std::string> written;
};

PortClaim Claim(PortClaim::State state, std::string driver, bool hwmon, std::string why = "") {
    PortClaim c;
    c.state = state;
    c.driver = std::move(driver);
    c.hwmonSensors = hwmon;
    c.why = std::move(why);
    return c;
}

using State = PortClaim::State;

// Without a seam (a simulated board) every range is used and nothing is told.
TEST(MayUsePorts, UsesEveryRangeWithoutTheSeam) {
    // The sink is connected although no claim source is, so an empty list below proves silence and
    // not a missing output.
    Lines out;
    Platform p;
    p.warnings = &out;
    System s(p);
    EXPECT_TRUE(MayUsePorts(s, "SMBus host", {0x5000, 0x5007}));
    EXPECT_TRUE(s.hw.kernelHeld.empty());
    EXPECT_TRUE(out.written.empty());
}

// Force changes whether a range is used, not whether it is told: a forced Held range is used and
// still leaves one record and one line.
TEST(MayUsePorts, LeavesAHeldRangeAloneAndTellsItOnce) {
    struct Case {
        State state;
        bool force;
        bool used;
    } cases[] = {
        {State::Free, false, true}, {State::Held, false, false}, {State::Unknown, false, false},
        {State::Free, true, true},  {State::Held, true, true},   {State::Unknown, true, true},
    };
    for (const Case& c : cases) {
        FixedClaims claims(Claim(c.state, c.state == State::Held ? "it87" : "", true));
        Lines out;
        Platform p;
        p.claims = &claims;
        p.warnings = &out;
        System s(p);
        s.forcePorts = c.force;
        const PciPlace place{0, 7, 3};
        // The second time as another device at the same ports (the SiS5595's window,
        // then the ISA base).
        EXPECT_EQ(MayUsePorts(s, "SiS5595 hardware monitor", {0x290, 0x297}, &place), c.used);
        EXPECT_EQ(MayUsePorts(s, "ISA monitor chip", {0x290, 0x297}, &place), c.used);
        const bool told = c.state != State::Free;
        EXPECT_EQ(out.written.size(), told ? 1u : 0u);
        ASSERT_EQ(s.hw.kernelHeld.size(), told ? 1u : 0u);
        // A told range is answered from the record; a free one is asked again.
        EXPECT_EQ(claims.asked, told ? 1 : 2);
        EXPECT_TRUE(claims.withPlace);
        if (told) {
            EXPECT_EQ(s.hw.kernelHeld[0].used, c.force);
            EXPECT_EQ(out.written[0], KernelHeldLine(s.hw.kernelHeld[0]));
        }
    }
}

// The --hwmon hint needs a driver with sensors and a range left unused: the second case has it,
// the first lacks the sensors and the last is in use. A reason, when given, stands in brackets
// after the holder.
TEST(KernelHeldLine, SaysWhoHoldsWhatAndWhatToDo) {
    struct Case {
        PortClaim claim;
        bool used;
        const char* line;
    } cases[] = {
        {Claim(State::Held, "piix4_smbus", false), false,
         "kelvora: not using the SMBus host at 0x0700-0x0707: the kernel's driver piix4_smbus "
         "holds it; --force-ports uses it anyway\n"},
        {Claim(State::Held, "piix4_smbus", true), false,
         "kelvora: not using the SMBus host at 0x0700-0x0707: the kernel's driver piix4_smbus "
         "holds it; --hwmon reads the kernel's sensors, --force-ports uses it anyway\n"},
        {Claim(State::Held, "it87", true, "its ports' addresses are hidden from this process"),
         false,
         "kelvora: not using the SMBus host at 0x0700-0x0707: the kernel's driver it87 holds it "
         "(its ports' addresses are hidden from this process); --hwmon reads the kernel's "
         "sensors, --force-ports uses it anyway\n"},
        {Claim(State::Unknown, "", false, "/proc/ioports cannot be read"), false,
         "kelvora: not using the SMBus host at 0x0700-0x0707: no driver of the kernel can be "
         "ruled out (/proc/ioports cannot be read); --force-ports uses it anyway\n"},
        {Claim(State::Held, "piix4_smbus", true), true,
         "kelvora: using the SMBus host at 0x0700-0x0707 although the kernel's driver "
         "piix4_smbus holds it (--force-ports)\n"},
    };
    for (const Case& c : cases) {
        const KernelHeldRange held{"SMBus host", {0x700, 0x707}, c.claim, c.used};
        EXPECT_EQ(KernelHeldLine(held), c.line);
    }
}

}  // namespace
}  // namespace kelvora
