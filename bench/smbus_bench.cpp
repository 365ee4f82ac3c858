// One SMBus byte read and one word read on each register set of the simulated
// machine: time per transaction, and the port operations each one takes.
#include <benchmark/benchmark.h>

#include <string>

#include "smbus/host_discovery.h"
#include "smbus/transactions.h"
#include "support/sim_system.h"

namespace {

using kelvora::System;

// Both members are JSON fragments that Text pastes into a board: pci is a list of devices without
// its brackets, host is a complete object.
struct Board {
    const char* pci;
    const char* host;
};

const Board kPiix4 = {
    R"({"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
        "config": {"0x04": "0x01", "0x90": "0x5001", "0xD0": "0x00010000"}})",
    R"({"type": "piix4", "base": "0x5000"})"};
// Two PCI devices share this fragment, separated by a comma. The value at 0x14 is the host's base
// 0xE800 with bit 0 set, so a new base has to be written in both places.
const Board kAli = {
    R"({"slot": "00:07.0", "id": "10B9:1533", "revision": "0xB4"},
       {"slot": "00:11.0", "id": "10B9:7101",
        "config": {"0x04": "0x01", "0x14": "0xE801", "0xE0": "0x01"}})",
    R"({"type": "ali", "base": "0xE800"})"};
const Board kAmd = {
    R"({"slot": "00:07.3", "id": "1022:740B", "config": {"0x40": "0x8000", "0x58": "0x5001"}})",
    R"({"type": "amd", "base": "0x5000"})"};

// The device's address, byte register 0x01 and word register 0x00 are the ones Transaction reads;
// change them there too.
std::string Text(const Board& b) {
    return std::string(R"({"name": "bench", "pci": [)") + b.pci + R"(], "smbus_host": )" + b.host +
           R"(, "smbus": [{"address": "0x48", "registers": {"0x01": "0x5A"},
                          "words": {"0x00": "0x1980"}}]})";
}

void Transaction(benchmark::State& state, const Board* board, bool word) {
    kelvora::test::SimSystem s(Text(*board));
    DiscoverSmbusHost(*s);
    // Without a host there is nothing to time, so the run is marked as failed instead of reporting
    // meaningless figures.
    if (!s->smbusHost.present) {
        state.SkipWithError("no SMBus host found");
        return;
    }
    // Discovery has already used the ports; the reset keeps its accesses out of the averages.
    s.machine->ports.ResetCounters();
    int failures = 0;
    for (auto _ : state) {
        int ok = 0;
        if (word) {
            uint16_t value = 0;
            ok = kelvora::SmbusTransferWord(*s, 0x48, kelvora::kSmbusRead, 0x00, value);
            benchmark::DoNotOptimize(value);
        } else {
            uint8_t value = 0;
            ok = kelvora::SmbusTransferByte(*s, 0x48, kelvora::kSmbusRead, 0x01, value);
            benchmark::DoNotOptimize(value);
        }
        // Only a result of exactly 1 counts as success.
        failures += ok == 1 ? 0 : 1;
    }
    // Checked once after the loop: a single failed transfer invalidates the whole run, since its
    // time and port counts would distort the average.
    if (failures != 0)
        state.SkipWithError("a transaction failed");
    const auto& c = s.machine->ports.Counters();
    using benchmark::Counter;
    // kAvgIterations divides the total by the number of iterations, so 1200 reads in 100
    // transactions show as 12.
    state.counters["port_reads"] = Counter(static_cast<double>(c.reads), Counter::kAvgIterations);
    state.counters["port_writes"] = Counter(static_cast<double>(c.writes), Counter::kAvgIterations);
    state.counters["port_ops"] =
        Counter(static_cast<double>(c.reads + c.writes), Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(Transaction, piix4_byte_read, &kPiix4, false);
BENCHMARK_CAPTURE(Transaction, piix4_word_read, &kPiix4, true);
BENCHMARK_CAPTURE(Transaction, ali_byte_read, &kAli, false);
BENCHMARK_CAPTURE(Transaction, ali_word_read, &kAli, true);
BENCHMARK_CAPTURE(Transaction, amd_byte_read, &kAmd, false);
BENCHMARK_CAPTURE(Transaction, amd_word_read, &kAmd, true);

}  // namespace
