#include <gtest/gtest.h>

#include <string>

#include "platform/linux/logind_power.h"
#include "platform/linux/sd_bus_library.h"
#include "platform/power.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {

using linux_platform::LogindPower;
using linux_platform::SdBusLibrary;
namespace {

constexpr const char* kNoSuchLibrary = "libkelvora-no-such-library.so.0";

TEST(SdBusLibrary, BindsEveryCallOfTheInstalledLibsystemd) {
    const SdBusLibrary sd;
    ASSERT_TRUE(sd.Loaded());
    EXPECT_NE(sd.open_system, nullptr);
    EXPECT_NE(sd.match_signal, nullptr);
    EXPECT_NE(sd.slot_unref, nullptr);
    EXPECT_NE(sd.flush_close_unref, nullptr);
    EXPECT_NE(sd.message_read, nullptr);
    EXPECT_NE(sd.call_method, nullptr);
    EXPECT_NE(sd.error_free, nullptr);
    EXPECT_NE(sd.message_unref, nullptr);
    EXPECT_NE(sd.process, nullptr);
    EXPECT_NE(sd.get_fd, nullptr);
}

TEST(SdBusLibrary, AMissingLibraryBindsNothing) {
    const SdBusLibrary sd(kNoSuchLibrary);
    EXPECT_FALSE(sd.Loaded());
    EXPECT_EQ(sd.open_system, nullptr);
}

// Without libsystemd the power seam behaves as without a system bus.
TEST(LogindPower, WithoutLibsystemdEveryRequestIsRefusedAndNothingIsNotified) {
    LogindPower power(kNoSuchLibrary);
    EXPECT_FALSE(power.Suspend());
    EXPECT_FALSE(power.ForcedPowerOff());
    PowerEvent event = PowerEvent::None;
    EXPECT_FALSE(power.PollEvent(event));
    EXPECT_EQ(event, PowerEvent::None);
    EXPECT_EQ(power.EventFd(), -1);
}

// One reading on a simulated board never loads libsystemd: the dynamic loader's own
// list of the files it opens, which does name the C library.
TEST(SdBusLibrary, AOnceRunDoesNotLoadLibsystemd) {
    test::TempDir home;
    const test::ProgramRun run = test::RunKelvora(
        {"--once", "--json", "--registry", home.File("absent.reg")},
        {"LD_DEBUG=files", "HOME=" + home.path(), "KELVORA_LOCK_DIR=" + home.path()}, home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("libc.so.6"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("libsystemd"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace kelvora
