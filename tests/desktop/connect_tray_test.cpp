// The tray of a readings service's client, run as an ordinary user beside a service
// of root's on a simulated board: the notification area gets the icon, and the icon
// shows the service's first temperature as the model draws the board's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "desktop/x11_session.h"
#include "support/other_user.h"
#include "support/run_kelvora.h"

namespace kelvora::desktop_test {
namespace {

TEST(X11Tray, AServicesClientAsAnOrdinaryUserShowsTheServicesReading) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "trayer did not come";
    // The service's place: its socket directory is made under a directory every user
    // can search.
    test::TempDir serviceHome, serviceWork;
    ASSERT_EQ(::chmod(serviceHome.path().c_str(), 0755), 0);
    const std::string socket = serviceHome.File("run/readings.sock");
    test::RunningKelvora service(
        {"--board", "demo", "--serve", socket},
        {"HOME=" + serviceHome.path(), "XDG_RUNTIME_DIR=" + serviceHome.path(),
         "KELVORA_LOCK_DIR=" + serviceHome.path(),
         "KELVORA_REGISTRY=" + serviceHome.File("service.reg"), "DISPLAY="},
        serviceWork.path());
    // The client's home, the user's own.
    test::TempDir home, work;
    test::WriteText(home.File("r.reg"), kFirstTemperatureRegistry);
    const bool asOther = test::IsRoot();
    if (asOther) {
        for (const std::string& p : {home.path(), home.File("r.reg"), work.path()})
            ASSERT_TRUE(test::GiveToOtherUser(p)) << p;
    }
    test::RunningKelvora client(
        {"--connect", socket, "--ui", "tray", "--trace", "--registry", home.File("r.reg")},
        DesktopEnv(x.Display(), home), work.path(), -1, asOther);
    Geometry icon;
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); }))
        << client.out << client.err << service.err;
    ASSERT_TRUE(client.WaitFor("icon redraw 36", 1, 20)) << client.out << client.err;
    const TrayIconImage expected = FirstTemperatureIcon();
    EXPECT_TRUE(Eventually([&] {
        return IconFactor(Grab(x.Display(), icon.window), expected) > 0;
    })) << "the icon on screen is not the model's picture of the service's 36 degrees";
    EXPECT_EQ(client.SignalAndWait(SIGTERM, 15), 0) << client.err;
    EXPECT_EQ(service.SignalAndWait(SIGTERM, 15), 0) << service.err;
}

}  // namespace
}  // namespace kelvora::desktop_test
