#pragma once
#include <optional>
#include <string>

namespace kelvora::linux_platform {

// Where the kernel's /proc and /sys are looked for when the program asks which driver
// holds a range of ports: KELVORA_KERNEL_ROOT names a directory holding a fake tree
// (tests, and a simulated board that is to meet a given kernel), else none is given
// and the machine's own are read. A program started with more privilege than its
// caller had (setuid, file capabilities: `secure`) never takes the caller's tree.
std::optional<std::string> KernelRootFrom(const char* variable, bool secure);

// The same for this process.
std::optional<std::string> KernelRoot();

}  // namespace kelvora::linux_platform
