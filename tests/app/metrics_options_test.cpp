/*
 * Checks how the metrics endpoint's address and the textfile's path are taken from the command
 * line. The first test calls ParseListenAddress alone; the second sends whole command lines
 * through ParseCommandLine by way of Parse, first for acceptance and then for the values left in
 * Options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace kelvora {
namespace {

TEST(MetricsOptions, TheListenAddressIsLoopbackUnlessOneIsNamed) {
    // The port range is tried at its edges: 1 and 65535 pass, 0 and 65536 fail. "92a2" shows that
    // leading digits are not enough.
    const struct {
        const char* text;
        bool ok;
        const char* address;
        int port;
    } cases[] = {
        {"9232", true, "127.0.0.1", 9232},
        {"0.0.0.0:9232", true, "0.0.0.0", 9232},
        {"localhost:1", true, "localhost", 1},
        {"[::1]:65535", true, "::1", 65535},
        {"[::]:9232", true, "::", 9232},
        {"::1:9232", false, "", 0},  // an IPv6 address goes in brackets
        {":9232", false, "", 0},
        {"0", false, "", 0},
        {"65536", false, "", 0},
        {"123456", false, "", 0},
        {"92a2", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string address;
        int port = 0;
        EXPECT_EQ(ParseListenAddress(c.text, address, port), c.ok) << c.text;
        // Nothing is asked of the outputs after a refusal; the address and port in those rows are
        // only fillers.
        if (!c.ok)
            continue;
        EXPECT_EQ(address, c.address) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

bool Parse(std::vector<const char*> args, Options& o, std::string& error) {
    // The vector is taken by value, so adding the program's name as the first argument leaves the
    // table's row unchanged.
    args.insert(args.begin(), "kelvora");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(MetricsOptions, GoWithAMonitorRunOnly) {
    const struct {
        std::vector<const char*> args;
        bool ok;
    } cases[] = {
        {{"--metrics", "9232"}, true},
        {{"--metrics=9232", "--ui", "none", "--textfile", "/tmp/k.prom"}, true},
        {{"--metrics", "9232", "--simulate", "60"}, true},
        {{"--metrics", "9232", "--hwmon"}, true},
        {{"--metrics", "9232", "--once"}, false},
        {{"--textfile", "/tmp/k.prom", "--info"}, false},
        {{"--metrics", "9232", "--render", "/tmp/r"}, false},
        {{"--metrics", "9232", "--alert-rules"}, false},
        {{"--alert-rules", "--once"}, false},
        {{"--textfile="}, false},
        {{"--metrics", "x"}, false},
    };
    for (const auto& c : cases) {
        // Fresh Options for each row, so no earlier option can cause a conflict.
        Options o;
        std::string error;
        std::string line;
        for (const char* a : c.args)
            line += std::string(a) + " ";
        EXPECT_EQ(Parse(c.args, o, error), c.ok) << line << error;
        // A refusal must also give a reason.
        if (!c.ok) {
            EXPECT_NE(error, "") << line;
        }
    }
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--metrics", "[::1]:9100", "--textfile", "m.prom"}, o, error)) << error;
    // The brackets only separate address from port and are not stored.
    EXPECT_EQ(o.metricsAddress, "::1");
    EXPECT_EQ(o.metricsPort, 9100);
    EXPECT_EQ(o.textfile, "m.prom");
}

}  // namespace
}  // namespace kelvora
