// The tray on the kernel's sensors, run as an ordinary user with no capability on a
// fake laptop: the notification area gets the icon, and the icon shows the CPU's
// package temperature as the model draws it.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "desktop/x11_session.h"
#include "platform/linux/hwmon_channel_source.h"
#include "support/hwmon_tree.h"
#include "support/run_kelvora.h"

namespace kelvora::desktop_test {
namespace {

constexpr char kCpuInput[] = "coretemp-isa-0000/temp1";  // "Package id 0", 51 degrees

// Degrees Celsius, the CPU alone on the icon.
std::string Registry() {
    return std::string(
               "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
               "\"TempUnits\"=hex:43\n\"TempStatusIcon0\"=dword:00000000\n"
               "\"TempStatusIcon1\"=dword:00000001\n\"TempStatusIcon2\"=dword:00000000\n"
               "\"TempStatusIcon3\"=dword:00000000\n\"HwmonTemp1\"=\"") +
           kCpuInput + "\"\n";
}

// The model's icon after the first tick with the CPU channel read from the same input.
TrayIconImage ModelIcon() {
    std::string error;
    linux_platform::HwmonMapping mapping;
    mapping.temp[1] = kCpuInput;
    const auto source = linux_platform::HwmonChannelSource::Open(mapping, error);
    EXPECT_NE(source, nullptr) << error;
    return source != nullptr ? ModelIconAfterFirstTick(1, source.get()) : TrayIconImage{};
}

TEST(X11Tray, OnTheKernelsSensorsAsAnOrdinaryUserTheIconShowsTheCpu) {
    KELVORA_IN_HWMON_TREE({"intel-laptop", {}, true});
    REQUIRE_X11_TOOLS();
    ASSERT_NE(geteuid(), 0u);
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "trayer did not come";
    test::TempDir home, work;
    test::WriteText(home.File("r.reg"), Registry());
    test::RunningKelvora program(
        {"--hwmon", "--ui", "tray", "--trace", "--registry", home.File("r.reg")},
        DesktopEnv(x.Display(), home), work.path());
    Geometry icon;
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); }))
        << program.out << program.err;
    ASSERT_TRUE(program.WaitFor("icon redraw 51", 1, 10)) << program.out << program.err;
    const TrayIconImage expected = ModelIcon();
    EXPECT_TRUE(Eventually([&] {
        return IconFactor(Grab(x.Display(), icon.window), expected) > 0;
    })) << "the icon on screen is not the model's picture of the CPU's 51 degrees";
    EXPECT_EQ(program.SignalAndWait(SIGTERM, 15), 0) << program.err;
}

}  // namespace
}  // namespace kelvora::desktop_test
