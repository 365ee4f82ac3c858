// The metrics of a monitor run as Prometheus and node_exporter take them: the program's
// endpoint and textfile, a real Prometheus server scraping it, a real node_exporter
// reading the file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/exposition.h"
#include "support/http_client.h"
#include "support/private_home.h"
#include "support/required_tool.h"
#include "support/run_kelvora.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

// Each run gets its own home and working directory. Tests declare the Place before the monitor, so
// C++ destroys it after the monitor, and the directories outlast the program that uses them.
struct Place {
    test::TempDir home, work;
    // An explicit chmod gives exactly 0755, whatever mode the directory was created with and
    // whatever the umask is, so other users can enter the home.
    Place() { ::chmod(home.path().c_str(), 0755); }
    std::vector<std::string> Env() const {
        // The registry path lies inside this Place's home, so two tests never share saved settings
        // through it.
        return test::PrivateHomeEnv(home.path(),
                                    {"KELVORA_REGISTRY=" + home.path() + "/registry.reg"});
    }
};

// A sample that stays the same from cycle to cycle: the +12V rail's upper warning limit.
constexpr const char* kSteadySample =
    "kelvora_voltage_warn_high_volts{channel=\"5\",label=\"+12V\"}";

bool HasSample(const std::string& text) {
    // The key must match in full, channel and label included; a text that only has the family's
    // HELP and TYPE lines does not count. That makes it usable as a condition for HttpGetUntil as
    // well as a plain check.
    return test::Samples(text).count(kSteadySample) == 1;
}

TEST(MetricsEndpoint, AnswersGetMetricsAndAPageAtTheRootAndNothingElse) {
    Place place;
    const int port = test::FreeLoopbackPort();
    test::RunningKelvora monitor({"--ui", "none", "--metrics", std::to_string(port)}, place.Env(),
                                 place.work.path());
    // The program has only just been started, so this request carries a condition to wait for; the
    // requests below rely on the endpoint being up by then.
    const test::HttpResponse metrics = test::HttpGetUntil(port, "/metrics", 60, HasSample);
    ASSERT_EQ(metrics.status, 200) << monitor.err;
    EXPECT_NE(metrics.headers.find("Content-Type: text/plain; version=0.0.4; charset=utf-8"),
              std::string::npos)
        << metrics.headers;
    // rfind with position 0 can match only at the very start, so this is a starts-with test:
    // nothing may precede the first HELP line.
    EXPECT_EQ(metrics.body.rfind("# HELP kelvora_voltage_volts ", 0), 0u) << metrics.body;
    const test::HttpResponse root = test::HttpGet(port, "/");
    EXPECT_EQ(root.status, 200);
    EXPECT_NE(root.body.find("<a href=\"/metrics\">"), std::string::npos) << root.body;
    // Near misses of the real path: a server that matched by prefix would answer "/metrics/" and
    // "/metrics/x" with 200.
    for (const char* target : {"/metrics/", "/metric", "/index.html", "/metrics/x"}) {
        EXPECT_EQ(test::HttpGet(port, target).status, 404) << target;
    }
    // POST and DELETE each get a connection of their own, so the second answer cannot depend on
    // how the first left its connection. A wrong method on a served path gives the same 404 as an
    // unknown path.
    test::HttpConnection post(port);
    EXPECT_EQ(post.Request("POST", "/metrics").status, 404);
    test::HttpConnection del(port);
    EXPECT_EQ(del.Request("DELETE", "/").status, 404);
    // SIGTERM has to lead to an orderly end with exit code 0. The error text is compared only
    // after the exit, when nothing more can be added to it.
    EXPECT_EQ(monitor.SignalAndWait(SIGTERM, 20), 0) << monitor.err;
    EXPECT_EQ(monitor.err, "");
}

// A scraper's connection stays open for all its scrapes (the HTTP library alone
// closes it after five requests).
TEST(MetricsEndpoint, KeepsAConnectionOpenForManyScrapes) {
    Place place;
    const int port = test::FreeLoopbackPort();
    // The address is written out in full here, while the test above gives the port alone; both
    // forms must lead to the same loopback endpoint.
    test::RunningKelvora monitor({"--ui", "none", "--metrics", "127.0.0.1:" + std::to_string(port)},
                                 place.Env(), place.work.path());
    ASSERT_EQ(test::HttpGetUntil(port, "/metrics", 60, HasSample).status, 200) << monitor.err;
    test::HttpConnection scraper(port);
    // Twenty requests go well past the library's five, so its own limit would show up inside this
    // loop.
    for (int i = 0; i < 20; ++i) {
        const test::HttpResponse r = scraper.Request("GET", "/metrics");
        ASSERT_EQ(r.status, 200) << "request " << i;
        EXPECT_TRUE(HasSample(r.body)) << "request " << i;
        // A reply with status 200 can still announce that the connection ends after it, so the
        // header is checked as well as the status.
        EXPECT_EQ(r.headers.find("Connection: close"), std::string::npos) << "request " << i;
    }
}

// A port another program listens on, and an address this machine does not have: one
// line, exit code 1, before anything is read.
TEST(MetricsEndpoint, AnAddressThatCannotBeBoundEndsTheStartInOneLine) {
    const int held = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which makes bind pick a free one. The choice is
    // known only afterwards, through getsockname, and has to be converted from network byte order.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // On Linux a listening socket keeps its port taken even against a bind with SO_REUSEADDR. It
    // stays open until the loop is over.
    ASSERT_EQ(::listen(held, 1), 0);
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&a), &len), 0);
    const std::string port = std::to_string(ntohs(a.sin_port));
    const struct {
        std::string address;
        std::string said;
    } cases[] = {
        {port, "kelvora: cannot serve metrics on 127.0.0.1:" + port + ": Address already in use\n"},
        {"192.0.2.1:" + port, "kelvora: cannot serve metrics on 192.0.2.1:" + port +
                                  ": Cannot assign requested address\n"},
    };
    for (const auto& c : cases) {
        Place place;
        const test::ProgramRun run = test::RunKelvora({"--ui", "none", "--metrics", c.address},
                                                      place.Env(), place.work.path());
        EXPECT_EQ(run.exitCode, 1) << c.address;
        // The comparison is with the whole error text, so a second line or a different wording
        // fails.
        EXPECT_EQ(run.err, c.said);
        EXPECT_EQ(run.out, "");
    }
    ::close(held);
}

// Prometheus itself, on loopback, scraping the demo board every second: the value it
// stores is the one the endpoint serves.
TEST(MetricsEndpoint, ARealPrometheusServerScrapesTheDemoBoard) {
    REQUIRE_TOOL("prometheus", "prometheus");
    Place place;
    const int port = test::FreeLoopbackPort();
    test::RunningKelvora monitor({"--ui", "none", "--metrics", std::to_string(port)}, place.Env(),
                                 place.work.path());
    const test::HttpResponse served = test::HttpGetUntil(port, "/metrics", 60, HasSample);
    ASSERT_EQ(served.status, 200) << monitor.err;
    // Read before Prometheus starts. The later comparison is exact although cycles go on in
    // between, which works only because this sample is a limit and not a reading.
    const double expected = test::Number(test::Samples(served.body).at(kSteadySample));

    test::TempDir prometheusDir;
    const std::string config = prometheusDir.path() + "/prometheus.yml";
    // Prometheus reads this file at its start, so it is written first. The one-second interval
    // replaces a default of one minute, so a value can be queried soon.
    test::WriteText(config,
                    "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                    "scrape_configs:\n  - job_name: kelvora\n    static_configs:\n"
                    "      - targets: ['127.0.0.1:" +
                        std::to_string(port) + "']\n");
    // Chosen once the monitor has answered on its own port, so that port is already in use.
    const int prometheusPort = test::FreeLoopbackPort();
    test::ServerProcess prometheus(
        {"prometheus", "--config.file=" + config,
         "--storage.tsdb.path=" + prometheusDir.path() + "/data",
         "--web.listen-address=127.0.0.1:" + std::to_string(prometheusPort)},
        prometheusDir.path() + "/prometheus.log");
    // The query, URL-encoded: kelvora_voltage_warn_high_volts{channel="5"}.
    const std::string query =
        "/api/v1/query?query=kelvora_voltage_warn_high_volts%7Bchannel%3D%225%22%7D";
    // With exceptions turned off, a body that is not JSON parses to a discarded value, and the
    // first test stops before it is indexed. An empty result with status "success" is what
    // Prometheus returns before its first scrape, so it does not count as an answer.
    const auto answered = [](const std::string& body) {
        const auto j = nlohmann::json::parse(body, nullptr, false);
        return !j.is_discarded() && j["status"] == "success" && !j["data"]["result"].empty();
    };
    const test::HttpResponse r = test::HttpGetUntil(prometheusPort, query, 120, answered);
    ASSERT_EQ(r.status, 200) << test::ReadText(prometheusDir.path() + "/prometheus.log");
    // Status 200 also comes with an empty result, so the body is checked again before element 0 is
    // taken.
    ASSERT_TRUE(answered(r.body)) << r.body;
    const auto result = nlohmann::json::parse(r.body)["data"]["result"][0];
    EXPECT_EQ(result["metric"]["label"], "+12V");
    EXPECT_EQ(result["metric"]["job"], "kelvora");
    // Prometheus gives an instant value as a pair of timestamp and string, so index 1 is the
    // sample. Both sides go through Number, so a different spelling of the same value does not
    // matter.
    EXPECT_EQ(test::Number(result["value"][1].get<std::string>()), expected);
    // Prometheus sets "up" to 1 for a target whose last scrape succeeded; the second search
    // matches the end of that pair.
    const test::HttpResponse up = test::HttpGet(prometheusPort, "/api/v1/query?query=up");
    EXPECT_NE(up.body.find("\"value\":["), std::string::npos) << up.body;
    EXPECT_NE(up.body.find(",\"1\"]"), std::string::npos) << up.body;
}

// node_exporter's textfile collector reads the file the program writes after each cycle.
TEST(MetricsTextfile, ARealNodeExporterReadsIt) {
    REQUIRE_TOOL("prometheus-node-exporter", "prometheus-node-exporter");
    Place place;
    test::TempDir collected;
    const std::string file = collected.path() + "/kelvora.prom";
    // No --metrics here: the file is the only way the values can reach the exporter.
    test::RunningKelvora monitor({"--ui", "none", "--textfile", file}, place.Env(),
                                 place.work.path());
    const int port = test::FreeLoopbackPort();
    test::TempDir logs;
    // All default collectors are off and only the textfile one is on. The log goes to a directory
    // of its own, because the test ends by listing the collected one.
    test::ServerProcess exporter(
        {"prometheus-node-exporter", "--collector.disable-defaults", "--collector.textfile",
         "--collector.textfile.directory=" + collected.path(),
         "--web.listen-address=127.0.0.1:" + std::to_string(port)},
        logs.path() + "/node_exporter.log");
    // Both parts are needed: the exporter also reports error 0 while the directory is still empty.
    const auto read = [](const std::string& body) {
        return HasSample(body) && body.find("node_textfile_scrape_error 0\n") != std::string::npos;
    };
    const test::HttpResponse r = test::HttpGetUntil(port, "/metrics", 120, read);
    ASSERT_EQ(r.status, 200) << test::ReadText(logs.path() + "/node_exporter.log");
    ASSERT_TRUE(read(r.body)) << r.body << monitor.err;
    const double exported = test::Number(test::Samples(r.body).at(kSteadySample));
    // The monitor may have rewritten the file since the exporter read it; the steady sample makes
    // the two comparable all the same.
    const double written = test::Number(test::Samples(test::ReadText(file)).at(kSteadySample));
    EXPECT_EQ(exported, written);
    // Only the file itself is in the directory: no temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(collected.path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"kelvora.prom"});
}

// A link in the textfile's place is never followed: the file it names stays as it was,
// the reason is told once, and the monitor goes on with its cycles.
TEST(MetricsTextfile, ALinkInItsPlaceIsToldOnceAndMonitoringGoesOn) {
    Place place;
    test::TempDir dir;
    const std::string target = dir.path() + "/elsewhere";
    test::WriteText(target, "kept\n");
    const std::string file = dir.path() + "/kelvora.prom";
    // The link is in place before the monitor starts, so its first write already meets it.
    ASSERT_EQ(::symlink(target.c_str(), file.c_str()), 0);
    const int port = test::FreeLoopbackPort();
    // The endpoint runs beside the failing textfile to show from outside that cycles continue.
    test::RunningKelvora monitor(
        {"--ui", "none", "--textfile", file, "--metrics", std::to_string(port)}, place.Env(),
        place.work.path());
    // The count is tested first because at() throws on a missing key. A total of 2 means a cycle
    // has followed the first, so a message repeated each cycle has had its chance to appear.
    const auto twoCycles = [](const std::string& body) {
        const auto samples = test::Samples(body);
        return samples.count("kelvora_cycles_total") == 1 &&
               test::Number(samples.at("kelvora_cycles_total")) >= 2;
    };
    EXPECT_EQ(test::HttpGetUntil(port, "/metrics", 60, twoCycles).status, 200) << monitor.err;
    // The message arrives through the error output, apart from the HTTP answer, so it is waited
    // for.
    EXPECT_TRUE(monitor.WaitFor("cannot be written", 1, 10, true)) << monitor.err;
    // Equality with the whole output proves "once": a repeated message would make the text longer.
    EXPECT_EQ(monitor.err, "kelvora: the metrics file " + file +
                               " cannot be written (it is a symbolic link, which is never "
                               "followed); monitoring goes on\n");
    EXPECT_EQ(test::ReadText(target), "kept\n");
}

}  // namespace
}  // namespace kelvora
