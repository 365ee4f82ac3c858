/*
 * Raises the I/O privilege level of the process and, when that is refused, explains why.
 * ObtainPortAccess reads the lockdown file only after a failure and passes its text through
 * ActiveLockdownMode to DescribePortAccessFailure. MajorVersion is independent of this and parses
 * the release that uname reports.
 */
#include "platform/linux/iopl_privilege.h"

#include <sys/utsname.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#endif

namespace kelvora::linux_platform {

// Reads leading digits only: "6.1.0" stops at the first dot and gives 6.
int KernelMajorVersion(const std::string& release) {
    int major = 0;
    for (char c : release) {
        if (c < '0' || c > '9')
            break;
        major = major * 10 + (c - '0');
        // Checked after every digit, so `major` never exceeds 1000009 and cannot overflow.
        if (major > 100000)
            return 0;
    }
    return major;
}

std::string ActiveLockdownMode(const std::string& content) {
    const auto open = content.find('[');
    // Searching from the '[' onward ignores a ']' that stands before it.
    const auto close = content.find(']', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    return content.substr(open + 1, close - open - 1);
}

std::string DescribePortAccessFailure(int error, const std::string& lockdownMode) {
    std::string text = "Unable to get access to the I/O ports: ";
    text += std::strerror(error);
    text += ".";
    // Lockdown is tested before EPERM because the advice to run as root would not help there.
    if (!lockdownMode.empty() && lockdownMode != "none") {
        text += " The kernel is in lockdown mode \"" + lockdownMode +
                "\", which forbids port access even to root.";
    } else if (error == EPERM) {
        text +=
            " Kelvora needs to run as root or with the CAP_SYS_RAWIO capability to use the "
            "hardware's ports.";
    } else if (error == ENOSYS) {
        text +=
            " This kernel is built without support for raising the I/O privilege level "
            "(iopl).";
    }
    return text;
}

int IoplPrivilege::MajorVersion() {
    utsname u{};
    if (uname(&u) != 0)
        return 0;
    return KernelMajorVersion(u.release);
}

bool IoplPrivilege::ObtainPortAccess(std::string& why) {
#if defined(__x86_64__) || defined(__i386__)
    if (iopl(3) == 0)
        return true;
    // Saved at once, since the file reading below can change errno.
    const int error = errno;
#else
    const int error = ENOSYS;
#endif
    // If the file cannot be opened, the mode stays empty and the message rests on the error code
    // alone.
    std::ifstream in(lockdownFile_);
    std::ostringstream content;
    if (in)
        content << in.rdbuf();
    why = DescribePortAccessFailure(error, ActiveLockdownMode(content.str()));
    return false;
}

}  // namespace kelvora::linux_platform
