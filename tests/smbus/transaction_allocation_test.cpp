/*
 * Checks that SMBus transfers, successful or failed, make no heap allocation on three host
 * controller families. Each machine is built and its host discovered before counting starts, so
 * only the transfers are measured.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "smbus/host_discovery.h"
#include "smbus/transactions.h"
#include "support/allocation_counter.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

// A south-bridge test board with a generic slave added at 0x48.
std::string WithSlave(const char* board) {
    std::ifstream in(std::string(KELVORA_TEST_DIR) + "/boards/smbus/" + board + ".json");
    nlohmann::json j = nlohmann::json::parse(in);
    // Replaces the board's whole slave list, which leaves 0x48 as the only address that answers.
    j["smbus"] = nlohmann::json::parse(R"([{"address": "0x48", "words": {"0x00": "0x1980"}}])");
    return j.dump();
}

TEST(SmbusTransfer, AllocatesNothing) {
    for (const char* board : {"piix4_82371eb", "ali_m1533", "amd_756"}) {
        SCOPED_TRACE(board);
        const std::string text = WithSlave(board);
        test::SimSystem s(text);
        DiscoverSmbusHost(*s);
        ASSERT_TRUE(s->smbusHost.present);
        uint8_t byte = 0;
        uint16_t word = 0;
        size_t count = 0;
        {
            test::AllocationCounter counter;
            EXPECT_EQ(SmbusTransferWord(*s, 0x48, kSmbusRead, 0x00, word), 1);
            EXPECT_EQ(SmbusTransferByte(*s, 0x48, kSmbusWrite, 0x40, byte), 1);
            // Nothing answers at 0x2D, so this transfer fails and brings the error path into the
            // count.
            EXPECT_EQ(SmbusTransferByte(*s, 0x2D, kSmbusRead, 0x40, byte), 0);
            // Taken before the block ends, so that the checks below cannot add to it.
            count = counter.Count();
        }
        EXPECT_EQ(word, 0x1980);
        EXPECT_EQ(count, 0u);
        // The counter does see allocations: building a machine makes many.
        test::AllocationCounter counter;
        test::SimSystem other(text);
        EXPECT_GT(counter.Count(), 0u);
    }
}

}  // namespace
}  // namespace kelvora
