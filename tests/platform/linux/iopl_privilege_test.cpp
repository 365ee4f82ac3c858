/*
 * Checks how the port-access code reads the system and words a refusal. A kernel release string
 * gives its leading number, a lockdown list gives its bracketed word, and that word together with
 * an errno value decides the message. These helpers take plain arguments, so their cases run the
 * same on any kernel and without privilege.
 */
#include "platform/linux/iopl_privilege.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace kelvora::linux_platform {
namespace {

TEST(IoplPrivilege, KernelMajorVersion) {
    EXPECT_EQ(KernelMajorVersion("6.1.0-18-amd64"), 6);
    EXPECT_EQ(KernelMajorVersion("10.2"), 10);
    // Text without a leading number gives 0, not an error.
    EXPECT_EQ(KernelMajorVersion("x"), 0);
    EXPECT_EQ(KernelMajorVersion(""), 0);
}

TEST(IoplPrivilege, ActiveLockdownMode) {
    EXPECT_EQ(ActiveLockdownMode("[none] integrity confidentiality\n"), "none");
    EXPECT_EQ(ActiveLockdownMode("none [integrity] confidentiality\n"), "integrity");
    EXPECT_EQ(ActiveLockdownMode("none integrity [confidentiality]\n"), "confidentiality");
    EXPECT_EQ(ActiveLockdownMode(""), "");
}

// The reason the user is shown names the error and what would help.
TEST(IoplPrivilege, FailureIsExplainedInPlainWords) {
    // The two text columns keep the advice apart: under an active lockdown the message may not
    // offer the capability, and without one it may not mention lockdown.
    struct Case {
        int error;
        const char* lockdown;
        const char* mustContain;
        const char* mustNotContain;
    } cases[] = {
        {EPERM, "", "root or with the CAP_SYS_RAWIO capability", "lockdown"},
        {EPERM, "none", "CAP_SYS_RAWIO", "lockdown"},
        {EPERM, "integrity", "lockdown mode \"integrity\", which forbids port access", "CAP_"},
        {EPERM, "confidentiality", "lockdown mode \"confidentiality\"", "CAP_"},
        {ENOSYS, "", "built without support for raising the I/O privilege level", "CAP_"},
    };
    for (const auto& c : cases) {
        const std::string why = DescribePortAccessFailure(c.error, c.lockdown);
        SCOPED_TRACE(why);
        // Searching backwards from position 0 can match only at the start, so this checks a
        // prefix.
        EXPECT_EQ(why.rfind("Unable to get access to the I/O ports: ", 0), 0u);
        EXPECT_NE(why.find(std::strerror(c.error)), std::string::npos);
        EXPECT_NE(why.find(c.mustContain), std::string::npos);
        EXPECT_EQ(why.find(c.mustNotContain), std::string::npos);
    }
}

TEST(IoplPrivilege, ReportsTheNtFamilyAndTheKernelVersion) {
    IoplPrivilege io;
    EXPECT_EQ(io.PlatformId(), kPlatformNt);
    EXPECT_GT(io.MajorVersion(), 2);
}

}  // namespace
}  // namespace kelvora::linux_platform
