/*
 * Tests the Prometheus alert rules in three widening steps: the text made for several monitor
 * periods, the output of --alert-rules under promtool, and the rules at work in a running server.
 * In the last step data passes through two processes: the monitor serves its metrics, Prometheus
 * scrapes them and evaluates the rules, and the test polls the alerts Prometheus reports. The last
 * two tests depend on installed tools, which they ask for first.
 */
#include "app/alert_rules.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/hidden_window.h"
#include "support/exposition.h"
#include "support/http_client.h"
#include "support/required_tool.h"
#include "support/run_kelvora.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The warning holds for one period (two cycles), the critical alerts for six (seven).
TEST(AlertRules, HoldForTheProgramsCyclesOfItsPeriod) {
    // Six periods of 2500 ms make 15000 ms, written as 15s, while one period is no whole number of
    // seconds and stays 2500ms.
    const struct {
        int64_t periodMs;
        const char* warnFor;
        const char* critFor;
    } cases[] = {{5000, "for: 5s\n", "for: 30s\n"},
                 {2500, "for: 2500ms\n", "for: 15s\n"},
                 {1000, "for: 1s\n", "for: 6s\n"}};
    for (const auto& c : cases) {
        const std::string text = AlertRulesText(c.periodMs);
        // The newline in the searched text makes the duration end its line. One warning rule and
        // three critical ones add up to the four rules promtool counts below.
        EXPECT_EQ(Occurrences(text, c.warnFor), 1) << c.periodMs << "\n" << text;
        EXPECT_EQ(Occurrences(text, c.critFor), 3) << c.periodMs << "\n" << text;
    }
}

// promtool, Prometheus's own checker, accepts the rules the program prints.
TEST(AlertRules, PromtoolAcceptsThePrintedRules) {
    REQUIRE_TOOL("prometheus", "promtool");
    test::TempDir dir;
    const test::ProgramRun printed = test::RunKelvora({"--alert-rules"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    // Ties the command's output to the function, so what the first test finds in the text holds
    // for the printed rules as well.
    EXPECT_EQ(printed.out, AlertRulesText(kMonitorPeriodMs));
    test::WriteText(dir.File("rules.yml"), printed.out);
    const test::ProgramRun check =
        test::RunProgramFile("/usr/bin/promtool", {"check", "rules", dir.File("rules.yml")});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("SUCCESS: 4 rules found"), std::string::npos) << check.out;
}

// A real Prometheus server with the printed rules, scraping a board whose board
// temperature is past both its limits: the warning and then the critical alert fire,
// naming the channel by its label.
TEST(AlertRules, ARealPrometheusServerFiresThemOnABoardPastItsLimits) {
    REQUIRE_TOOL("prometheus", "prometheus");
    // Declared before the two processes and therefore destroyed after them, so the directories
    // outlast the programs that write there.
    test::TempDir home, work, dir;
    ::chmod(home.path().c_str(), 0755);
    const int port = test::FreeLoopbackPort();
    test::RunningKelvora monitor(
        {"--board", "alarm-demo", "--ui", "none", "--metrics", std::to_string(port)},
        {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path(),
         "KELVORA_REGISTRY=" + home.path() + "/registry.reg"},
        work.path());
    const auto warned = [](const std::string& body) {
        return body.find(
                   "kelvora_channel_warning{channel=\"0\",label=\"MB\",kind=\"temperature\"} 1") !=
               std::string::npos;
    };
    // Prometheus is started only after this wait for the monitor's own warning, so the time
    // allowed for the alerts is not spent on the monitor's start.
    ASSERT_EQ(test::HttpGetUntil(port, "/metrics", 60, warned).status, 200) << monitor.err;

    test::WriteText(dir.File("rules.yml"), AlertRulesText(kMonitorPeriodMs));
    // With intervals of one second instead of Prometheus's default minute, the wait for an alert
    // is mostly the hold time of its rule.
    test::WriteText(dir.File("prometheus.yml"),
                    "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                    "rule_files:\n  - " +
                        dir.File("rules.yml") +
                        "\nscrape_configs:\n  - job_name: kelvora\n    static_configs:\n"
                        "      - targets: ['127.0.0.1:" +
                        std::to_string(port) + "']\n");
    const int prometheusPort = test::FreeLoopbackPort();
    test::ServerProcess prometheus(
        {"prometheus", "--config.file=" + dir.File("prometheus.yml"),
         "--storage.tsdb.path=" + dir.File("data"),
         "--web.listen-address=127.0.0.1:" + std::to_string(prometheusPort)},
        dir.File("prometheus.log"));
    // Makes a check of the alerts reply for one rule name, used both to end the polling and to
    // judge the reply it ended with.
    const auto firing = [](const char* name) {
        return [name](const std::string& body) {
            // Parsing without exceptions turns a reply that is not JSON into a discarded value,
            // which counts as not firing yet, so the polling goes on.
            const auto j = nlohmann::json::parse(body, nullptr, false);
            if (j.is_discarded())
                return false;
            for (const auto& alert : j["data"]["alerts"]) {
                // An alert is pending until its hold time has passed, and pending ones are
                // skipped. The first firing alert of this name decides: if it belongs to another
                // channel, the answer is false.
                if (alert["labels"]["alertname"] == name && alert["state"] == "firing")
                    return alert["labels"]["label"] == "MB" &&
                           alert["labels"]["kind"] == "temperature";
            }
            return false;
        };
    };
    const test::HttpResponse warning =
        test::HttpGetUntil(prometheusPort, "/api/v1/alerts", 120, firing("KelvoraChannelWarning"));
    EXPECT_TRUE(firing("KelvoraChannelWarning")(warning.body))
        << warning.body << test::ReadText(dir.File("prometheus.log"));
    // Gets a longer limit than the warning because the critical rule holds for six periods instead
    // of one.
    const test::HttpResponse critical = test::HttpGetUntil(prometheusPort, "/api/v1/alerts", 180,
                                                           firing("KelvoraTemperatureCritical"));
    EXPECT_TRUE(firing("KelvoraTemperatureCritical")(critical.body)) << critical.body;
    EXPECT_NE(critical.body.find("MB (temperature channel 0) is past its critical limit"),
              std::string::npos)
        << critical.body;
    // The voltages and fans are within their limits: no alert for them.
    EXPECT_EQ(critical.body.find("KelvoraVoltageCritical"), std::string::npos) << critical.body;
    // The name is searched in the whole reply, so an alert that is still pending would fail this
    // too.
    EXPECT_EQ(critical.body.find("KelvoraFanCritical"), std::string::npos) << critical.body;
}

}  // namespace
}  // namespace kelvora
