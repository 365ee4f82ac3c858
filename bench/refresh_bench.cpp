// One refresh of the readings (the chip read cycle, the divisor and sensor-type
// writes, the add-on sensors, the temperature sources) on boards of the main chip
// families: time per refresh, port operations and SMBus transactions per refresh.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "app/start_up.h"
#include "monitor/refresh.h"
#include "platform/named_mutex.h"
#include "platform/port_io.h"
#include "sensors/detect.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

// Forwards to the machine's ports and counts every access.
class CountingPorts : public PortIo {
  public:
    // The wrapped ports are held by reference and must outlive this object; in Refresh they belong
    // to the SimSystem declared before it.
    explicit CountingPorts(PortIo& inner) : inner_(inner) {}
    uint8_t In8(uint16_t port) override {
        ++count;
        return inner_.In8(port);
    }
    void Out8(uint16_t port, uint8_t value) override {
        ++count;
        inner_.Out8(port, value);
    }
    uint32_t In32(uint16_t port) override {
        // A 32-bit access counts as one operation, just as a byte access does, so the total is
        // accesses made and not bytes moved.
        ++count;
        return inner_.In32(port);
    }
    void Out32(uint16_t port, uint32_t value) override {
        ++count;
        inner_.Out32(port, value);
    }
    long count = 0;

  private:
    PortIo& inner_;
};

// Every SMBus transaction takes the SMBus mutex once; its waits count them.
class CountingMutexes : public NamedMutexFactory {
  public:
    class Mutex : public NamedMutex {
      public:
        // A null pointer is allowed and means that the waits of this mutex are not counted.
        explicit Mutex(long* waits) : waits_(waits) {}
        bool Wait() override {
            if (waits_ != nullptr)
                ++*waits_;
            // Nothing is locked here: the wait succeeds at once, so the timing holds no blocking
            // on other programs.
            return true;
        }
        void Release() override {}

      private:
        long* waits_;
    };
    std::unique_ptr<NamedMutex> Create(const std::string& name) override {
        // The name decides whether a mutex counts. The mutex keeps a raw pointer into this
        // factory, so the factory must outlive it.
        return std::make_unique<Mutex>(name == "Access_SMBUS.HTP.Method" ? &smbusWaits : nullptr);
    }
    long smbusWaits = 0;
};

void Refresh(benchmark::State& state, const std::string& board, uint8_t motherboardType = 0) {
    test::SimSystem s(board);
    // Zero leaves the value out of the registry. Otherwise the DWORD is stored low byte first: 3
    // becomes the bytes 3, 0, 0, 0, which PrepareBoard takes as Super I/O port 0x2E.
    if (motherboardType != 0) {
        s.registry.values["MotherboardType"] = {kRegDword, {motherboardType, 0, 0, 0}};
    }
    CountingPorts ports(s.machine->ports);
    CountingMutexes mutexes;
    // Both replacements go in before start-up, so that mutexes created during it already come from
    // the counting factory.
    s->platform.ports = &ports;
    s->platform.mutexes = &mutexes;
    // The fourth temperature reads the LM75 at 0x49 where a board has one.
    s.registry.values["TempSensor3"] = {kRegDword, {0x21, 0, 0, 0}};
    StartUpThrough(*s, StartUpStep::Limits);
    state.SetLabel(ChipName(*s) + (s->chip.SuperIoCode != 0 ? " + " + SuperIoName(*s) : ""));
    // The counts so far belong to start-up; they are subtracted below so that detection traffic
    // does not inflate the figures per refresh.
    const long ports0 = ports.count, smbus0 = mutexes.smbusWaits;
    for (auto _ : state) {
        RefreshVoltsAndFans(*s);
        RefreshTemps(*s);
        benchmark::DoNotOptimize(s->readings.volt[0]);
    }
    // Totals become averages per refresh: 5000 port operations over 100 iterations are reported as
    // 50.
    const double n = static_cast<double>(state.iterations());
    state.counters["port_ops"] = static_cast<double>(ports.count - ports0) / n;
    state.counters["smbus_transactions"] = static_cast<double>(mutexes.smbusWaits - smbus0) / n;
}

// A fragment of a board's JSON object, without outer braces or a trailing comma; the callers add
// both. The value at 0x90 is the host's base 0x5000 with bit 0 set, so the two change together.
constexpr const char* kPiix4 = R"("pci": [{"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
    "config": {"0x04": "0x00000001", "0x90": "0x00005001", "0xD0": "0x00010000"}}],
  "smbus_host": {"type": "piix4", "base": "0x5000"})";

void BM_RefreshIsaW83782d(benchmark::State& state) {
    Refresh(state, "demo");
}

void BM_RefreshSmbusLm87WithLm75(benchmark::State& state) {
    Refresh(state, std::string(R"({"name": "LM87 and LM75", "platform": "9x", )") + kPiix4 +
                       R"(, "smbus": [
        {"address": "0x2E", "chip": "LM87"},
        {"address": "0x49", "chip": "LM75", "inputs": {"temp": 31.5}}]})");
}

// The board type 3 goes with the chip's port in the JSON: both say 0x2E.
void BM_RefreshPc87366(benchmark::State& state) {
    Refresh(state,
            std::string(R"({"name": "PC87366", "platform": "9x", )") + kPiix4 +
                R"(, "superio": [{"port": "0x2E", "chip": "PC87366"}]})",
            3);
}

void BM_RefreshSmscOnly(benchmark::State& state) {
    Refresh(state,
            std::string(R"({"name": "LPC47M10x only", "platform": "9x", )") + kPiix4 +
                R"(, "superio": [{"port": "0x2E", "chip": "LPC47M10x"}]})",
            3);
}

BENCHMARK(BM_RefreshIsaW83782d);
BENCHMARK(BM_RefreshSmbusLm87WithLm75);
BENCHMARK(BM_RefreshPc87366);
BENCHMARK(BM_RefreshSmscOnly);

}  // namespace
}  // namespace kelvora
