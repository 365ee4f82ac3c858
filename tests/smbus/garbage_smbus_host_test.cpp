// An SMBus host controller whose status register answers seeded pseudo-random bytes:
// every transaction must still end within the status wait's budget, a failed read
// must leave the caller's value alone, and start-up with `--once --json` on such a
// host must give sane readings and a report that parses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/once_command.h"
#include "hw/io_driver.h"
#include "sim/port_space.h"
#include "smbus/host_discovery.h"
#include "smbus/transactions.h"
#include "support/sim_system.h"

namespace kelvora::robustness {
namespace {

using nlohmann::json;

// The status wait gives each of its (at most three) polls 150000 reads; a
// transaction reads the status a few times besides.
constexpr uint64_t kStatusReadBudget = 3 * 150000 + 8;

// Claims the host's status register(s) and answers every read with a random byte;
// writes (the clearing of status bits) are ignored.
class RandomStatus : public sim::PortDevice {
  public:
    explicit RandomStatus(uint32_t seed) : rng_(seed) {}
    uint8_t In8(uint16_t) override {
        ++reads;
        return static_cast<uint8_t>(rng_() & 0xFF);
    }
    void Out8(uint16_t, uint8_t) override {}
    uint64_t reads = 0;

  private:
    std::mt19937 rng_;
};

struct Host {
    const char* file;  // tests/boards/smbus
    uint16_t status;   // offset of the status byte(s) from the I/O base
    uint16_t statusLast;
};

constexpr Host kHosts[] = {
    {"piix4_82371ab.json", 0x00, 0x00},
    {"ali_m1535.json", 0x00, 0x00},
    {"amd_756.json", 0xE0, 0xE1},
};

constexpr uint32_t kSeeds[] = {7, 1999, 0xBEEF};

// The host board with an LM78 on its bus, so that start-up has a chip to set up.
std::string BoardWithChip(const Host& h) {
    std::ifstream in(std::string(KELVORA_TEST_DIR) + "/boards/smbus/" + h.file);
    json j = json::parse(in);
    j["platform"] = "nt";
    j["cpu"] = {{"vendor", "GenuineIntel"}, {"signature", "0x683"}};
    j["smbus"] = json::array({{{"address", "0x2D"}, {"chip", "LM78"}}});
    return j.dump();
}

// The I/O base the board gives the host.
uint16_t BaseOf(const Host& h) {
    std::ifstream in(std::string(KELVORA_TEST_DIR) + "/boards/smbus/" + h.file);
    const json j = json::parse(in);
    return static_cast<uint16_t>(
        std::stoul(j["smbus_host"]["base"].get<std::string>(), nullptr, 16));
}

void Garble(test::SimSystem& s, const Host& h, RandomStatus& status) {
    const uint16_t base = BaseOf(h);
    s.machine->ports.Claim(static_cast<uint16_t>(base + h.status),
                           static_cast<uint16_t>(base + h.statusLast), &status);
}

TEST(GarbageSmbusHost, EveryTransactionEndsWithinTheWaitAndAFailedReadKeepsTheValue) {
    for (const Host& h : kHosts) {
        for (const uint32_t seed : kSeeds) {
            SCOPED_TRACE(std::string(h.file) + " seed " + std::to_string(seed));
            test::SimSystem s(BoardWithChip(h));
            ASSERT_EQ(OpenIoDriver(*s), 1);
            DiscoverSmbusHost(*s);
            ASSERT_TRUE(s->smbusHost.present);
            ASSERT_EQ(s->smbusHost.base, BaseOf(h));
            RandomStatus status(seed);
            Garble(s, h, status);
            int failures = 0;
            for (int n = 0; n < 64; ++n) {
                const auto command = static_cast<uint8_t>(0x20 + n);
                const uint64_t before = status.reads;
                int ok = 0;
                if (n % 2 == 0) {
                    uint8_t byte = 0x5A;
                    ok = SmbusTransferByte(*s, 0x2D, kSmbusRead, command, byte);
                    if (ok == 0) {
                        EXPECT_EQ(byte, 0x5A) << "a failed read changed the value";
                    }
                } else {
                    uint16_t word = 0xA55A;
                    ok = SmbusTransferWord(*s, 0x2D, kSmbusRead, command, word);
                    if (ok == 0) {
                        EXPECT_EQ(word, 0xA55A) << "a failed read changed the value";
                    }
                }
                EXPECT_TRUE(ok == 0 || ok == 1);
                failures += ok == 0 ? 1 : 0;
                EXPECT_LE(status.reads - before, kStatusReadBudget) << "transaction " << n;
                EXPECT_GT(status.reads, before) << "the status was never read";
            }
            // Random status bits show errors or a host that stays busy now and then.
            EXPECT_GT(failures, 0);
        }
    }
}

TEST(GarbageSmbusHost, OnceJsonOnAHostAnsweringGarbage) {
    for (const Host& h : kHosts) {
        for (const uint32_t seed : kSeeds) {
            SCOPED_TRACE(std::string(h.file) + " seed " + std::to_string(seed));
            test::SimSystem s(BoardWithChip(h));
            // Discovery reads only PCI configuration; the status goes bad from the first
            // transaction on.
            RandomStatus status(seed);
            Garble(s, h, status);
            char* buf = nullptr;
            size_t len = 0;
            std::FILE* f = open_memstream(&buf, &len);
            const int code = RunOnceCommand(*s, true, f);
            std::fclose(f);
            const std::string text(buf, len);
            std::free(buf);
            EXPECT_EQ(code, 0);
            EXPECT_GT(status.reads, 0u);
            json j;
            ASSERT_NO_THROW(j = json::parse(text)) << text;
            for (int i = 0; i < 9; ++i)
                EXPECT_TRUE(std::isfinite(s->readings.volt[i])) << "voltage " << i;
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(std::isfinite(s->readings.temp[k])) << "temperature " << k;
            for (int i = 0; i < 3; ++i)
                EXPECT_GE(s->readings.fan[i], 0) << "fan " << i;
            EXPECT_EQ(s.registry.writes, 0);
        }
    }
}

}  // namespace
}  // namespace kelvora::robustness
