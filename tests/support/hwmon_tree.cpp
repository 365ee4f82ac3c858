/*
 * Reruns the current test as a child process on a fake hwmon tree and turns the child's printed
 * output and exit status into the outer test's result. The link between the two runs is an
 * environment variable holding the test's full name: the outer run sets it on the command line,
 * and the copy compares it with its own current test to know that it is inside. Tool calls, the
 * rerun and sensors all go through one popen helper, so their arguments are quoted for the shell
 * first.
 */
#include "support/hwmon_tree.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kelvora::test {

namespace {

// Names the test that the copy of the program runs on its tree.
constexpr char kTestVariable[] = "KELVORA_HWMON_TREE_TEST";

// Suite and test name joined by a dot, the form --gtest_filter takes; empty when no test is
// running.
std::string CurrentTestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr)
        return {};
    return std::string(info->test_suite_name()) + "." + info->name();
}

// `text` in single quotes for the shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A single quote cannot be escaped inside single quotes, so the string is closed, an
        // escaped quote added and the string reopened: a'b becomes 'a'\''b'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Decodes a wait status: a program that exits with 3 gives 3, while one ended by a signal, or a
// failed pclose, gives -1.
int ExitCode(int status) {
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// Whether the machine gives the namespaces a run needs.
bool NamespacesWork(bool asUser) {
    // The user case nests two namespaces: the outer maps the caller to root, the inner maps that
    // root to uid 1000, so both levels must work.
    const std::string probe = asUser
                                  ? "unshare -rm unshare -U --map-user=1000 --map-group=1000 true"
                                  : "unshare -rm true";
    return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

bool RunTool(const std::string& arguments, std::string& error) {
    int status = 0;
    // With stderr merged in, `error` receives whatever the tool prints, even when it succeeds.
    error = CommandOutput(Quoted(HwmonTreeTool()) + " " + arguments + " 2>&1", status);
    return status == 0;
}

}  // namespace

std::string HwmonTreeTool() {
    return std::string(KELVORA_TEST_DIR) + "/support/hwmon-tree";
}

std::string HwmonTreeFile(const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos)
        return nameOrPath;
    return HwmonFixtureFile(nameOrPath + ".tree");
}

std::string HwmonFixtureFile(const std::string& name) {
    return std::string(KELVORA_TEST_DIR) + "/fixtures/hwmon/" + name;
}

bool InsideHwmonTree() {
    const char* test = std::getenv(kTestVariable);
    return test != nullptr && test == CurrentTestName();
}

void RunTestInHwmonTree(const HwmonTreeRun& run) {
    if (!NamespacesWork(run.asUser)) {
        if (InCi())
            FAIL() << "unshare: no private user and mount namespace";
        GTEST_SKIP() << "unshare: no private user and mount namespace on this machine";
    }
    char self[PATH_MAX] = {};
    // Resolved here because /proc/self would name another process once the shell runs the command.
    // readlink adds no terminator; the zeroed buffer's spare last byte supplies it.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string test = CurrentTestName();
    std::string command = Quoted(HwmonTreeTool());
    if (run.asUser)
        command += " --user";
    if (!run.config.empty())
        command += " --config " + Quoted(run.config);
    // The copy writes no report of its own where the outer run writes one.
    command += " " + Quoted(HwmonTreeFile(run.tree)) + " -- env -u GTEST_OUTPUT " + kTestVariable +
               "=" + Quoted(test) + " " + Quoted(self) + " --gtest_filter=" + Quoted(test) +
               " 2>&1";
    int status = 0;
    const std::string output = CommandOutput(command, status);
    // Checked before the pass line, since a skipped test exits with 0 but is not counted as
    // passed.
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos)
        GTEST_SKIP() << output;
    // A filter that matches nothing passes too: the test itself must have passed.
    EXPECT_EQ(status, 0) << command << "\n" << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << command << "\n" << output;
}

bool RemoveHwmonDevice(const std::string& hwmon, std::string& error) {
    return RunTool("--remove " + Quoted(hwmon), error);
}

bool AddHwmonTree(const std::string& nameOrPath, std::string& error) {
    return RunTool("--add " + Quoted(HwmonTreeFile(nameOrPath)), error);
}

std::string CommandOutput(const std::string& command, int& status) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return text;
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    // pclose waits for the shell, so the status is known only after the output has been read to
    // its end.
    status = ExitCode(pclose(pipe));
    return text;
}

nlohmann::ordered_json SensorsJson(std::string& error) {
    int status = 0;
    const std::string text = CommandOutput("sensors -j 2>/dev/null", status);
    // With no device at all sensors prints an empty object and exits 1.
    if (status != 0 && status != 1) {
        error = "sensors -j failed (is lm-sensors installed?), exit code " + std::to_string(status);
        return nullptr;
    }
    // With exceptions off, malformed text gives a discarded value instead of throwing.
    nlohmann::ordered_json printed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (printed.is_discarded() || !printed.is_object()) {
        error = "sensors -j printed no JSON object: " + text;
        return nullptr;
    }
    return printed;
}

}  // namespace kelvora::test
