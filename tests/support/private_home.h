#pragma once
#include <initializer_list>
#include <string>
#include <vector>

namespace kelvora::test {

// The environment of a program run whose home, runtime and settings directories and bus
// locks are all the one private directory `home`, so that a run never meets the user's
// own files or another test's; `extra` entries follow.
inline std::vector<std::string> PrivateHomeEnv(const std::string& home,
                                               std::initializer_list<std::string> extra = {}) {
    std::vector<std::string> env = {"KELVORA_LOCK_DIR=" + home, "HOME=" + home,
                                    "XDG_RUNTIME_DIR=" + home,
                                    "XDG_CONFIG_HOME=" + home + "/config"};
    env.insert(env.end(), extra);
    return env;
}

}  // namespace kelvora::test
