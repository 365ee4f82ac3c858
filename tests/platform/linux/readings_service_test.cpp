// The readings socket from both ends: the service's server and the client's channel
// source, in one process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/once_snapshot.h"
#include "app/start_up.h"
#include "hw/io_driver.h"
#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "platform/linux/readings_server.h"
#include "platform/linux/service_channel_source.h"
#include "platform/linux/service_socket_path.h"
#include "support/allocation_counter.h"
#include "support/other_user.h"
#include "support/sim_system.h"
#include "support/temp_dir.h"

namespace kelvora::linux_platform {
namespace {

// The demo board's reading as the service publishes it.
std::string DemoSnapshot() {
    test::SimSystem s("demo");
    EXPECT_EQ(OpenIoDriver(*s), 1);
    StartUpThrough(*s, StartUpStep::Limits);
    RefreshVoltsAndFans(*s);
    RefreshTemps(*s);
    EvaluateChannelTests(*s, false);
    static OnceSnapshotBuffer buffer;
    return std::string(FormatOnceSnapshot(*s, buffer));
}

struct Place {
    Place() : socket(dir.File("run/readings.sock")) { ::chmod(dir.path().c_str(), 0755); }
    std::unique_ptr<ReadingsServer> Open(std::string& error) const {
        return ReadingsServer::Open(socket, ::geteuid(), error);
    }
    test::TempDir dir;
    std::string socket;
};

// A socket bound at `path` by no one who listens any more: what an ended run leaves.
void LeaveStaleSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::close(fd);
}

TEST(ReadingsService, AClientTakesThePublishedReading) {
    Place place;
    std::string error;
    auto server = place.Open(error);
    ASSERT_NE(server, nullptr) << error;
    struct stat st {};
    ASSERT_EQ(::lstat(place.socket.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    ASSERT_EQ(::lstat(place.dir.File("run").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    ServiceChannelSource client(place.socket);
    // Before the service's first cycle: the connection closes at once, nothing is there.
    EXPECT_FALSE(client.Fetch());
    EXPECT_NE(std::string(client.Failure()).find("without a reading"), std::string::npos);
    EXPECT_FALSE(client.Has(ChannelKind::Volt, 0));
    EXPECT_TRUE(client.Unread(ChannelKind::Volt, 0)) << "not there yet: the settings wait";

    const std::string text = DemoSnapshot();
    server->Publish(text);
    client.StartCycle();
    ASSERT_TRUE(client.Kept()) << client.Failure();
    ChannelValues v;
    client.ReadVoltsAndFans(v);
    client.ReadTemps(v);
    ServiceSnapshot expected;
    ASSERT_TRUE(ParseServiceSnapshot(text, expected));
    for (int i = 0; i < kVoltChannelCount; ++i)
        EXPECT_EQ(v.volt[i], expected.volt[i].value) << i;
    EXPECT_EQ(v.temp[1], 47.5);
    EXPECT_EQ(v.fan[0], 4500);
    EXPECT_TRUE(client.Has(ChannelKind::Temp, 0));
    EXPECT_FALSE(client.Unread(ChannelKind::Temp, 0));
    EXPECT_FALSE(client.Has(ChannelKind::Temp, 3));
    EXPECT_FALSE(client.Unread(ChannelKind::Temp, 3)) << "the service has none: absent";
    EXPECT_EQ(client.Label(ChannelKind::Volt, 0), "Vccp1");
    EXPECT_EQ(client.Nominal(ChannelKind::Volt, 3), 3.3);
    EXPECT_FALSE(client.Applies(SourceFeature::ChipRegisters));
    EXPECT_EQ(client.DeviceNames(), "W83782D (kelvora service)");
}

// The service gone, the channels it had are unread (they read as absent ones while
// their settings wait); the service back, they are read again.
TEST(ReadingsService, AServiceThatGoesAndComesBackIsTakenBack) {
    Place place;
    const std::string text = DemoSnapshot();
    ServiceChannelSource client(place.socket);
    client.StartCycle();
    EXPECT_TRUE(client.Kept());
    EXPECT_TRUE(client.Unread(ChannelKind::Volt, 2));
    EXPECT_NE(std::string(client.Failure()).find("there is no socket"), std::string::npos);
    std::string error;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            auto server = place.Open(error);
            ASSERT_NE(server, nullptr) << error;
            server->Publish(text);
            client.StartCycle();
            EXPECT_TRUE(client.Answering()) << client.Failure();
            EXPECT_TRUE(client.Has(ChannelKind::Volt, 2));
            EXPECT_FALSE(client.Unread(ChannelKind::Volt, 2));
        }
        struct stat st {};
        EXPECT_NE(::lstat(place.socket.c_str(), &st), 0) << "the socket goes with the service";
        client.StartCycle();
        EXPECT_FALSE(client.Answering());
        EXPECT_TRUE(client.Kept());
        EXPECT_TRUE(client.Has(ChannelKind::Volt, 2)) << "still the service's channel";
        EXPECT_TRUE(client.Unread(ChannelKind::Volt, 2));
        EXPECT_FALSE(client.Unread(ChannelKind::Temp, 3)) << "never the service's: absent";
        EXPECT_EQ(client.Label(ChannelKind::Volt, 2), "+5Vsb");
        ChannelValues v;
        v.volt[2] = 7.0;
        client.ReadVoltsAndFans(v);
        EXPECT_EQ(v.volt[2], 7.0) << "nothing read";
    }
}

// A channel the service reports absent in a later reading is unread, not gone.
TEST(ReadingsService, AChannelTheServiceNoLongerReadsIsUnread) {
    Place place;
    std::string error;
    auto server = place.Open(error);
    ASSERT_NE(server, nullptr) << error;
    std::string text = DemoSnapshot();
    server->Publish(text);
    ServiceChannelSource client(place.socket);
    ASSERT_TRUE(client.Fetch()) << client.Failure();
    const size_t at = text.find("\"absent\": false", text.find("\"channel\": 4"));
    ASSERT_NE(at, std::string::npos);
    server->Publish(text.replace(at, 15, "\"absent\": true"));
    ASSERT_TRUE(client.Fetch()) << client.Failure();
    EXPECT_TRUE(client.Has(ChannelKind::Volt, 4));
    EXPECT_TRUE(client.Unread(ChannelKind::Volt, 4));
    EXPECT_FALSE(client.Unread(ChannelKind::Volt, 3));
}

// What is not a reading makes the channels absent, as silence does.
TEST(ReadingsService, GarbageIsNoReading) {
    Place place;
    std::string error;
    auto server = place.Open(error);
    ASSERT_NE(server, nullptr) << error;
    server->Publish("{\"voltages\": []}\n");
    ServiceChannelSource client(place.socket);
    EXPECT_FALSE(client.Fetch());
    EXPECT_NE(std::string(client.Failure()).find("not a reading"), std::string::npos);
    EXPECT_FALSE(client.Has(ChannelKind::Fan, 0));
    EXPECT_TRUE(client.Unread(ChannelKind::Fan, 0));
}

// An earlier run's socket, which no one answers, is replaced; a service that answers,
// or the lock a running service holds, refuses the second one; something that is no
// socket is left as it is.
TEST(ReadingsService, AStaleSocketIsReplacedALiveOneRefused) {
    Place place;
    ASSERT_EQ(::mkdir(place.dir.File("run").c_str(), 0755), 0);
    LeaveStaleSocket(place.socket);
    std::string error;
    auto first = place.Open(error);
    ASSERT_NE(first, nullptr) << error;
    first->Publish(DemoSnapshot());
    auto second = place.Open(error);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(error, "another service is serving on " + place.socket);
    ServiceChannelSource client(place.socket);
    EXPECT_TRUE(client.Fetch()) << "the first service goes on: " << client.Failure();

    // A listener that holds no lock (another program) on another socket of the place.
    const std::string other = place.dir.File("run/other.sock");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, other.c_str(), sizeof a.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    EXPECT_EQ(ReadingsServer::Open(other, ::geteuid(), error), nullptr);
    EXPECT_EQ(error, "another service answers on " + other);
    ::close(fd);

    const std::string file = place.dir.File("run/file.sock");
    test::WriteText(file, "mine");
    EXPECT_EQ(ReadingsServer::Open(file, ::geteuid(), error), nullptr);
    EXPECT_NE(error.find("it is not a socket"), std::string::npos) << error;
    EXPECT_EQ(test::ReadText(file), "mine");
}

// The socket's directory: a link is not followed, and a directory another user owns or
// others can write is refused, with the socket never created.
TEST(ReadingsService, AForeignOrOpenDirectoryIsRefused) {
    struct Case {
        const char* name;
        const char* reason;
        void (*plant)(const std::string& dir, const std::string& elsewhere);
        bool needsRoot;
    } cases[] = {
        {"link", "is a symbolic link",
         [](const std::string& dir, const std::string& elsewhere) {
             ::mkdir(elsewhere.c_str(), 0755);
             ::symlink(elsewhere.c_str(), dir.c_str());
         },
         false},
        {"writable", "is writable by others than its owner",
         [](const std::string& dir, const std::string&) {
             ::mkdir(dir.c_str(), 0755);
             ::chmod(dir.c_str(), 01777);
         },
         false},
        {"foreign", "belongs to another user",
         [](const std::string& dir, const std::string&) {
             ::mkdir(dir.c_str(), 0755);
             test::GiveToOtherUser(dir);
         },
         true},
        {"file", "is not a directory",
         [](const std::string& dir, const std::string&) { test::WriteText(dir, ""); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !test::IsRoot())
            continue;
        Place place;
        c.plant(place.dir.File("run"), place.dir.File("elsewhere"));
        std::string error;
        EXPECT_EQ(place.Open(error), nullptr);
        EXPECT_EQ(error,
                  "not serving on " + place.socket + ": " + place.dir.File("run") + " " + c.reason);
        struct stat st {};
        EXPECT_NE(::lstat(place.dir.File("elsewhere/readings.sock").c_str(), &st), 0);
        EXPECT_NE(::lstat(place.dir.File("run/readings.sock").c_str(), &st), 0);
    }
}

// A directory of the user's own that others cannot search is opened to the clients;
// one of another user's is not touched.
TEST(ReadingsService, TheUsersOwnClosedDirectoryIsOpenedToClients) {
    Place place;
    const std::string dir = place.dir.File("run");
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    std::string why;
    ASSERT_TRUE(PrepareServiceDirectory(dir, ::geteuid(), why)) << why;
    struct stat st {};
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(ReadingsService, DefaultPlaces) {
    const auto env = [](const char* name) -> const char* {
        return std::string(name) == "XDG_RUNTIME_DIR" ? "/run/user/1000" : nullptr;
    };
    const auto bare = [](const char*) -> const char* { return nullptr; };
    EXPECT_EQ(ServiceSocketPathFrom(env, 0), "/run/kelvora/readings.sock");
    EXPECT_EQ(ServiceSocketPathFrom(env, 1000), "/run/user/1000/kelvora/readings.sock");
    EXPECT_EQ(ServiceSocketPathFrom(bare, 1000, "/t"), "/t/kelvora-1000/readings.sock");
    // The client's: the user's own service when a socket of the user's is there, else
    // the machine's.
    test::TempDir tmp;
    const unsigned user = test::IsRoot() ? test::kOtherUid : ::geteuid();
    EXPECT_EQ(ClientSocketPathFrom(bare, user, tmp.path()), "/run/kelvora/readings.sock");
    const std::string own = ServiceSocketPathFrom(bare, user, tmp.path());
    ASSERT_EQ(::mkdir((tmp.path() + "/kelvora-" + std::to_string(user)).c_str(), 0755), 0);
    LeaveStaleSocket(own);
    if (test::IsRoot()) {
        EXPECT_EQ(ClientSocketPathFrom(bare, user, tmp.path()), "/run/kelvora/readings.sock")
            << "a socket of another user's is not the user's service";
        ASSERT_TRUE(test::GiveToOtherUser(own));
    }
    EXPECT_EQ(ClientSocketPathFrom(bare, user, tmp.path()), own);
}

// A connected socket to `path`, not blocking; -1 when the connection is not taken.
int ConnectTo(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Clients that never read, and one that sends a flood of bytes of its own, hold up no
// one and change nothing: the next client is sent the published reading.
TEST(ReadingsService, ClientsThatNeverReadOrThatSendChangeNothing) {
    Place place;
    std::string error;
    auto server = place.Open(error);
    ASSERT_NE(server, nullptr) << error;
    const std::string text = DemoSnapshot();
    server->Publish(text);
    std::vector<int> idle;
    for (int i = 0; i < 2 * ReadingsServer::kMaxClients; ++i) {
        const int fd = ConnectTo(place.socket);
        if (fd >= 0)
            idle.push_back(fd);
    }
    EXPECT_GT(idle.size(), static_cast<size_t>(ReadingsServer::kMaxClients));
    const int talker = ConnectTo(place.socket);
    ASSERT_GE(talker, 0);
    const std::string flood(64 * 1024, '{');
    size_t sent = 0;
    int refused = 0;
    while (sent < 16 * flood.size()) {
        const ssize_t n = ::send(talker, flood.data(), flood.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            refused = errno;  // the buffer full (the service reads none of it), or closed
            break;
        }
        sent += static_cast<size_t>(n);
    }
    // Nothing at all is sent only where the service had already sent the reading and
    // closed the connection.
    EXPECT_TRUE(sent > 0 || refused == EPIPE || refused == ECONNRESET) << std::strerror(refused);
    ServiceChannelSource client(place.socket);
    ASSERT_TRUE(client.Fetch()) << client.Failure();
    EXPECT_EQ(client.Label(ChannelKind::Volt, 8), "Vbat");
    // Each of them is sent the reading as published, and then the end of it.
    for (const int fd : idle) {
        std::string got;
        char buf[4096];
        for (int tries = 0; tries < 200; ++tries) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n == 0)
                break;
            if (n > 0)
                got.append(buf, static_cast<size_t>(n));
            else
                ::usleep(10000);
        }
        EXPECT_EQ(got, text);
        ::close(fd);
    }
    ::close(talker);
}

// The client's cycle, connection and reading included, allocates nothing.
TEST(ReadingsService, AClientsCycleAllocatesNothing) {
    Place place;
    std::string error;
    auto server = place.Open(error);
    ASSERT_NE(server, nullptr) << error;
    server->Publish(DemoSnapshot());
    ServiceChannelSource client(place.socket);
    ASSERT_TRUE(client.Fetch()) << client.Failure();
    ChannelValues v;
    size_t allocations = 0;
    bool kept = true;
    {
        test::AllocationCounter counter;
        for (int i = 0; i < 5; ++i) {
            client.StartCycle();
            client.ReadVoltsAndFans(v);
            client.ReadTemps(v);
            kept = kept && client.Kept();
        }
        allocations = counter.Count();
    }
    EXPECT_TRUE(kept) << client.Failure();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(v.fan[0], 4500);
}

}  // namespace
}  // namespace kelvora::linux_platform
