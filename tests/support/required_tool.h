#pragma once
// Tools from Debian packages that some tests run (promtool, prometheus,
// prometheus-node-exporter): .ci/run installs them, so in CI (CI=true) a missing one
// fails the test; elsewhere the test is skipped and says what to install.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace kelvora::test {

inline bool ToolOnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((dir + "/" + tool).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

inline bool RunningInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

}  // namespace kelvora::test

#define REQUIRE_TOOL(package, tool)                                                              \
    do {                                                                                         \
        if (!::kelvora::test::ToolOnPath(tool)) {                                                \
            if (::kelvora::test::RunningInCi())                                                  \
                FAIL() << tool << " is missing (CI installs " << package << " through .ci/run)"; \
            GTEST_SKIP() << tool << " is not installed (apt-get install " << package << ")";     \
        }                                                                                        \
    } while (false)
