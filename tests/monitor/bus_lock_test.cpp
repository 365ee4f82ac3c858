// A bus lock that another program keeps: the cycle keeps the readings it had, the
// alarm evaluation still runs, the lock is not waited for twice in one cycle, and the
// next cycle tries again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/init_instance.h"
#include "sim/chips/chip_model.h"
#include "support/monitor_rig.h"
#include "support/test_names.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

// Named mutexes that another program holds while `closed`.
class GateMutexes : public NamedMutexFactory {
  public:
    std::unique_ptr<NamedMutex> Create(const std::string& name) override {
        return std::make_unique<Gate>(*this, name);
    }
    bool closed = false;
    int waits = 0;

  private:
    class Gate : public NamedMutex {
      public:
        Gate(GateMutexes& g, std::string name) : g_(g), name_(std::move(name)) {}
        bool Wait() override {
            ++g_.waits;
            return !g_.closed;
        }
        void Release() override {}

      private:
        GateMutexes& g_;
        std::string name_;
    };
};

struct LockCase {
    const char* name;
    const char* board;  // the chip's temperature input is "temp1", its id "mon"
};

class BusLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(BusLock, ACycleThatCannotGetTheLockKeepsItsReadings) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig(GetParam().board);
    GateMutexes gate;
    rig.s.platform.mutexes = &gate;
    ASSERT_EQ(InitInstance(rig.s, rig.window, rig.loop, rig.frontEnd), 1);
    Settings& st = rig.s.settings;
    st.CheckTemp[0] = 1;
    st.TempSensor[0] = 0x10;
    st.TempOffset[0] = 0;
    rig.s.readings.tempWarn[0] = 40;
    rig.s.readings.tempCrit[0] = 90;
    auto* chip = dynamic_cast<sim::ChipModel*>(rig.m.machine->Named("mon"));
    ASSERT_NE(chip, nullptr);

    chip->SetInput("temp1", 50);
    rig.RunTo(5);
    ASSERT_EQ(rig.s.readings.temp[0], 50);
    EXPECT_TRUE(rig.s.alarm.tempInWarning[0]);
    const int32_t warningCount = rig.s.alarm.warningCount;

    // Another program holds the lock; the chip cools down meanwhile.
    gate.closed = true;
    chip->SetInput("temp1", 30);
    const Readings before = rig.s.readings;
    gate.waits = 0;
    rig.RunTo(10);
    EXPECT_EQ(gate.waits, 1) << "one wait per cycle, however many transactions it has";
    EXPECT_EQ(rig.s.readings.temp[0], 50) << "the readings of the last cycle stay";
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rig.s.readings.volt[i], before.volt[i]) << "voltage " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rig.s.readings.fan[i], before.fan[i]) << "fan " << i;
    EXPECT_TRUE(rig.s.alarm.tempInWarning[0]);
    EXPECT_EQ(rig.s.alarm.warningCount, warningCount + 1) << "the evaluation still runs";

    gate.closed = false;
    rig.RunTo(15);
    EXPECT_EQ(rig.s.readings.temp[0], 30) << "the next cycle reads again";
    EXPECT_FALSE(rig.s.alarm.tempInWarning[0]);
}

INSTANTIATE_TEST_SUITE_P(Buses, BusLock,
                         ::testing::Values(LockCase{"IsaChip", R"({"platform": "nt",
            "isa": [{"base": "0x290", "chip": "W83782D", "id": "mon"}]})"},
                                           LockCase{"SmbusChip", R"({"platform": "nt",
            "pci": [{"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
                     "config": {"0x04": "0x00000001", "0x90": "0x00005001", "0xD0": "0x00010000"}}],
            "smbus_host": {"type": "piix4", "base": "0x5000"},
            "smbus": [{"address": "0x2D", "chip": "LM78", "id": "mon"}]})"}),
                         test::CaseName());

}  // namespace
}  // namespace kelvora
