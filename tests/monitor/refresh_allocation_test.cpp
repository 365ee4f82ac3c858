/*
 * Checks that reading a chip and testing its channels uses no heap, by holding an
 * AllocationCounter around the refresh calls. One test does so on a fake chip set up by hand,
 * another on simulated boards brought up by the program's own start-up. Set-up comes before the
 * counter is created, so its allocations do not count. A probe test shows that the counter sees a
 * plain new, without which a count of 0 would prove nothing.
 */
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "settings/defaults.h"
#include "support/allocation_counter.h"
#include "support/fake_chip_ports.h"
#include "support/sim_system.h"

namespace {

int* volatile g_sink = nullptr;  // keeps the probe allocation from being elided

}  // namespace

namespace kelvora {
namespace {

TEST(RefreshAllocation, CounterSeesAnAllocation) {
    test::AllocationCounter c;
    g_sink = new int(3);
    EXPECT_EQ(c.Count(), 1u);
    delete g_sink;
}

TEST(RefreshAllocation, RefreshAndTestsAllocateNothing) {
    test::ChipBench b(0x34);
    b->profile.tempCount = 3;
    b->chipAccess.isaMutex = std::make_unique<test::NotingMutex>(b.ports);
    // The mutex keeps its notes in these vectors; room reserved now keeps their growth out of the
    // count.
    static_cast<test::NotingMutex&>(*b->chipAccess.isaMutex).waitedAt.reserve(4);
    static_cast<test::NotingMutex&>(*b->chipAccess.isaMutex).releasedAt.reserve(4);
    b.ports.regs[0x28] = 100;
    ComputeDefaults(*b);
    ApplyLimits(*b);
    test::AllocationCounter c;
    RefreshVoltsAndFans(*b);
    RefreshTemps(*b);
    EvaluateChannelTests(*b, false);
    EXPECT_EQ(c.Count(), 0u);
    EXPECT_GT(b->readings.fan[0], 0) << "the refresh did read the chip";
}

// A fragment of a board's JSON, without outer braces or a trailing comma: the cases splice it in
// after the platform member and go on with a comma.
constexpr const char* kPiix4 =
    R"("pci": [{"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
        "config": {"0x04": "0x00000001", "0x90": "0x00005001", "0xD0": "0x00010000"}}],
       "smbus_host": {"type": "piix4", "base": "0x5000"})";

struct BoardCase {
    const char* name;
    std::string board;
    int32_t motherboardType;
};

TEST(RefreshAllocation, AfterStartUpOnBoardsOfEachRoute) {
    const BoardCase cases[] = {
        {"ISA W83782D and an LM75", "demo", 0},
        {"SMBus LM87 and an LM75",
         std::string(R"({"name": "x", "platform": "9x", )") + kPiix4 +
             R"(, "smbus": [{"address": "0x2E", "chip": "LM87"},
                {"address": "0x49", "chip": "LM75"}]})",
         0},
        {"PC87366",
         std::string(R"({"name": "x", "platform": "9x", )") + kPiix4 +
             R"(, "superio": [{"port": "0x2E", "chip": "PC87366"}]})",
         3},
        {"LPC47M10x only",
         std::string(R"({"name": "x", "platform": "9x", )") + kPiix4 +
             R"(, "superio": [{"port": "0x2E", "chip": "LPC47M10x", "inputs": {"fan1": 3000}}]})",
         3},
    };
    for (const BoardCase& bc : cases) {
        SCOPED_TRACE(bc.name);
        test::SimSystem s(bc.board);
        const auto type = static_cast<uint8_t>(bc.motherboardType);
        // The DWORD is given low byte first, so type 3 becomes 3, 0, 0, 0. It has to be in place
        // before start-up runs.
        s.registry.values["MotherboardType"] = {kRegDword, {type, 0, 0, 0}};
        s.registry.values["TempSensor3"] = {kRegDword, {0x21, 0, 0, 0}};  // the LM75, if any
        StartUpThrough(*s, StartUpStep::Limits);
        // If no chip had been found, the refresh could reach a count of 0 by doing nothing.
        ASSERT_TRUE(s->chip.ChipId != 0 || s->chip.SuperIoCode != 0);
        test::AllocationCounter c;
        RefreshVoltsAndFans(*s);
        RefreshTemps(*s);
        EvaluateChannelTests(*s, false);
        EXPECT_EQ(c.Count(), 0u);
    }
}

}  // namespace
}  // namespace kelvora
