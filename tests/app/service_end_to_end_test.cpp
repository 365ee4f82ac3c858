// The readings service (--serve) on a simulated board and its client (--connect) as
// programs beside each other on this machine: the client shows the service's values,
// waits for a service that is not there yet, takes back one that went away, and a
// second service or a planted directory is refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sim/builtin_boards.h"
#include "support/other_user.h"
#include "support/private_home.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using nlohmann::ordered_json;

struct Place {
    test::TempDir home, work;
    std::string socket;
    Place() : socket(home.File("run/readings.sock")) { ::chmod(home.path().c_str(), 0755); }
    // The settings of the service and of the client are files of their own.
    std::vector<std::string> Env(const char* registry) const {
        return test::PrivateHomeEnv(home.path(), {"KELVORA_REGISTRY=" + home.File(registry),
                                                  "DISPLAY=", "WAYLAND_DISPLAY="});
    }
    std::vector<std::string> ServiceEnv() const { return Env("service.reg"); }
    std::vector<std::string> ClientEnv() const { return Env("client.reg"); }
};

// What a client connecting to the socket is sent; empty when nothing answers.
std::string ReadSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    std::string text;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        char buf[4096];
        ssize_t n = 0;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// The first snapshot the service publishes (at most `seconds` after its start: the
// limit only keeps a service that never answers from stopping the suite).
std::string FirstSnapshot(const std::string& path, int seconds = 20) {
    for (int i = 0; i < seconds * 20; ++i) {
        const std::string text = ReadSocket(path);
        if (!text.empty())
            return text;
        ::usleep(50000);
    }
    return {};
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Each channel's value as the report writes it, in the report's order.
std::vector<std::string> Values(const ordered_json& report) {
    std::vector<std::string> values;
    for (const auto& v : report["voltages"])
        values.push_back(v["value"].dump() + (v["absent"].get<bool>() ? " absent" : ""));
    for (const auto& t : report["temperatures"])
        values.push_back(t["celsius"].dump() + " " + t["display"].dump());
    for (const auto& f : report["fans"])
        values.push_back(f["rpm"].dump());
    return values;
}

// The service's snapshot is its --once --json report, byte for byte; the client's
// --once --json shows the same values, to the last digit.
TEST(ServiceEndToEnd, TheClientShowsTheServicesValues) {
    Place place;
    test::RunningKelvora service({"--board", "demo", "--serve", place.socket}, place.ServiceEnv(),
                                 place.work.path());
    const std::string snapshot = FirstSnapshot(place.socket);
    ASSERT_FALSE(snapshot.empty()) << service.err;
    struct stat st {};
    ASSERT_EQ(::lstat(place.socket.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);

    const test::ProgramRun once =
        test::RunKelvora({"--board", "demo", "--once", "--json"}, place.ServiceEnv());
    ASSERT_EQ(once.exitCode, 0) << once.err;
    EXPECT_EQ(snapshot, once.out);

    const test::ProgramRun client =
        test::RunKelvora({"--connect", place.socket, "--once", "--json"}, place.ClientEnv());
    ASSERT_EQ(client.exitCode, 0) << client.err;
    EXPECT_EQ(client.err, "");
    const ordered_json mine = ordered_json::parse(client.out);
    EXPECT_EQ(Values(mine), Values(ordered_json::parse(once.out)));
    EXPECT_EQ(mine["temperatures"][1]["celsius"], 47.5);
    EXPECT_TRUE(mine["temperatures"][1]["celsius"].is_number_float());

    EXPECT_EQ(service.SignalAndWait(SIGTERM, 20), 0) << service.err;
    EXPECT_FALSE(Exists(place.socket)) << "the socket goes with the service";
    const test::ProgramRun gone =
        test::RunKelvora({"--connect", place.socket, "--once", "--json"}, place.ClientEnv());
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_EQ(gone.out, "");
    EXPECT_EQ(gone.err, "kelvora: no readings from the service on " + place.socket +
                            ": there is no socket (is the service running?)\n");
}

// The demo board with its first fan at another speed: a second service that reads
// differently from the first.
std::string SlowFanBoard(const test::TempDir& dir) {
    for (const sim::BuiltinBoard& b : sim::BuiltinBoards()) {
        if (b.name != "demo")
            continue;
        std::string text(b.text);
        const size_t at = text.find("\"fan1\": 4500");
        EXPECT_NE(at, std::string::npos);
        text.replace(at, 12, "\"fan1\": 2700");
        test::WriteText(dir.File("slow-fan.json"), text);
    }
    return dir.File("slow-fan.json");
}

// A console client started before its service waits for it (its channels absent, said
// once); then it shows the service's readings. The service stopped, the client says so
// once and goes on; a service started again on the socket is taken back, and its
// readings are shown.
TEST(ServiceEndToEnd, AClientWaitsForItsServiceAndTakesItBack) {
    Place place;
    test::RunningKelvora client({"--connect", place.socket, "--ui", "console"}, place.ClientEnv(),
                                place.work.path());
    const std::string silent = "no readings from the service on " + place.socket;
    ASSERT_TRUE(client.WaitFor(silent, 1, 20, true)) << client.err;
    EXPECT_EQ(client.out, "") << "the client waits for a first reading before it starts";
    {
        test::RunningKelvora service(
            {"--board", "demo", "--serve", place.socket, "--ui", "console"}, place.ServiceEnv(),
            place.work.path());
        EXPECT_TRUE(client.WaitFor("answers again", 1, 30, true)) << client.err;
        EXPECT_TRUE(client.WaitFor("4500 rpm ok", 1, 30)) << client.out << client.err;
        EXPECT_TRUE(service.WaitFor("4500 rpm ok", 1, 30)) << service.out << service.err;
        EXPECT_EQ(service.SignalAndWait(SIGTERM, 20), 0) << service.err;
    }
    EXPECT_TRUE(client.WaitFor(silent, 2, 30, true)) << client.err;
    // Its channels unread: shown as absent ones, unchecked and raising nothing.
    EXPECT_TRUE(client.WaitFor("CPU       0 rpm off", 1, 30)) << client.out;
    const std::string board = SlowFanBoard(place.home);
    test::RunningKelvora again({"--board", board, "--serve", place.socket}, place.ServiceEnv(),
                               place.work.path());
    EXPECT_TRUE(client.WaitFor("answers again", 2, 30, true)) << client.err;
    EXPECT_TRUE(client.WaitFor("2700 rpm", 1, 30)) << client.out << client.err;
    EXPECT_EQ(client.SignalAndWait(SIGTERM, 20), 0) << client.err;
    // Said once per silence, and once per return.
    EXPECT_EQ(test::RunningKelvora::Count(client.err, silent), 2) << client.err;
    EXPECT_EQ(test::RunningKelvora::Count(client.err, "answers again"), 2) << client.err;
    EXPECT_EQ(again.SignalAndWait(SIGTERM, 20), 0) << again.err;
}

// A second service on a live socket is refused in one line, before it touches
// anything; the first goes on serving.
TEST(ServiceEndToEnd, ASecondServiceOnALiveSocketIsRefused) {
    Place place;
    test::RunningKelvora service({"--board", "demo", "--serve", place.socket}, place.ServiceEnv(),
                                 place.work.path());
    ASSERT_FALSE(FirstSnapshot(place.socket).empty()) << service.err;
    const test::ProgramRun second = test::RunKelvora({"--board", "demo", "--serve", place.socket},
                                                     place.ServiceEnv(), place.work.path());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, "kelvora: another service is serving on " + place.socket + "\n");
    EXPECT_EQ(second.out, "");
    EXPECT_FALSE(ReadSocket(place.socket).empty()) << "the first service still answers";
    EXPECT_EQ(service.SignalAndWait(SIGTERM, 20), 0) << service.err;
}

// The socket's directory planted by another user, or a link to elsewhere: refused in
// one line, and no socket is made there.
TEST(ServiceEndToEnd, APlantedSocketDirectoryIsRefused) {
    struct Case {
        const char* name;
        const char* reason;
        bool needsRoot;
    } cases[] = {{"link", "is a symbolic link", false},
                 {"foreign", "belongs to another user", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !test::IsRoot())
            continue;
        Place place;
        const std::string dir = place.home.File("run");
        const std::string elsewhere = place.home.File("elsewhere");
        ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
        if (std::string(c.name) == "link") {
            ASSERT_EQ(::symlink(elsewhere.c_str(), dir.c_str()), 0);
        } else {
            ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
            ASSERT_TRUE(test::GiveToOtherUser(dir));
        }
        const test::ProgramRun run = test::RunKelvora({"--board", "demo", "--serve", place.socket},
                                                      place.ServiceEnv(), place.work.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
                  "kelvora: not serving on " + place.socket + ": " + dir + " " + c.reason + "\n");
        EXPECT_FALSE(Exists(elsewhere + "/readings.sock"));
        EXPECT_FALSE(Exists(dir + "/readings.sock"));
        EXPECT_FALSE(Exists(elsewhere + "/readings.sock.lock"));
    }
}

// The capability sets of every thread of `pid`, as "CapEff:\t0000000000000000" lines.
std::vector<std::string> CapabilityLines(pid_t pid) {
    std::vector<std::string> lines;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(tasks, ec)) {
        const std::string task = entry.path().filename().string();
        std::istringstream status(test::ReadText(entry.path().string() + "/status"));
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Cap", 0) == 0)
                lines.push_back(task + " " + line);
        }
    }
    return lines;
}

// Once it has port access the service gives up every capability, in every thread,
// bounding set included, and goes on reading: on a board of the NT family (which
// obtains port access) and of the 9x family (which needs none).
TEST(ServiceEndToEnd, TheServiceGivesUpEveryCapability) {
    const std::vector<std::string> mine = CapabilityLines(::getpid());
    if (std::none_of(mine.begin(), mine.end(), [](const std::string& l) {
            return l.find("CapEff:\t0000000000000000") == std::string::npos &&
                   l.find("CapEff") != std::string::npos;
        })) {
        GTEST_SKIP() << "the test runs without capabilities: the service has none to give up";
    }
    for (const char* board : {"demo", "ali_m1543c"}) {
        SCOPED_TRACE(board);
        Place place;
        test::RunningKelvora service({"--board", board, "--serve", place.socket, "--ui", "console"},
                                     place.ServiceEnv(), place.work.path());
        ASSERT_FALSE(FirstSnapshot(place.socket).empty()) << service.err;
        EXPECT_TRUE(service.WaitFor("  warnings ", 2, 30)) << service.out << service.err;
        const std::vector<std::string> caps = CapabilityLines(service.Pid());
        EXPECT_EQ(caps.size(), 2u * 5u) << "two threads, five sets each";
        for (const std::string& line : caps)
            EXPECT_NE(line.find(":\t0000000000000000"), std::string::npos) << line;
        EXPECT_EQ(service.SignalAndWait(SIGTERM, 20), 0) << service.err;
        EXPECT_EQ(service.err, "");
    }
}

// The service publishes a chip's readings; a run that needs no service is refused in
// one line.
TEST(ServiceEndToEnd, TheServiceGoesWithAChipSourceOnly) {
    Place place;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--hwmon", "--serve", place.socket}, {"--connect", "--serve", place.socket}}) {
        const test::ProgramRun run = test::RunKelvora(args, place.ServiceEnv(), place.work.path());
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_EQ(test::RunningKelvora::Count(run.err, "\n"), 1) << run.err;
        EXPECT_NE(run.err.find("--serve publishes a chip's readings"), std::string::npos)
            << run.err;
    }
    EXPECT_FALSE(Exists(place.socket));
}

}  // namespace
}  // namespace kelvora
