/*
 * Feeds InvokingUserFrom made-up environments through a lookup function, so the test need not
 * alter the process's own, and checks that an owner comes back for a root run with both sudo ids
 * usable and that nothing comes back otherwise.
 */
#include "platform/linux/invoking_user.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelvora::linux_platform {
namespace {

// Only a root run that sudo started, with both ids whole numbers, has a user to
// create its files for.
TEST(InvokingUser, OnlyARootRunSudoStartedHasOne) {
    // In rows with found false the last two numbers are never compared. 4294967295 fits 32 bits
    // but equals -1 there, which chown takes as "leave this id alone"; the twenty nines overflow
    // even 64 bits.
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        unsigned euid;
        bool found;
        unsigned uid, gid;
    } cases[] = {
        {"sudo by a user", {{"SUDO_UID", "1000"}, {"SUDO_GID", "100"}}, 0, true, 1000, 100},
        {"not root", {{"SUDO_UID", "1000"}, {"SUDO_GID", "100"}}, 1000, false, 0, 0},
        {"sudo by root", {{"SUDO_UID", "0"}, {"SUDO_GID", "0"}}, 0, false, 0, 0},
        {"no sudo", {}, 0, false, 0, 0},
        {"no group", {{"SUDO_UID", "1000"}}, 0, false, 0, 0},
        {"not a number", {{"SUDO_UID", "10x0"}, {"SUDO_GID", "100"}}, 0, false, 0, 0},
        {"empty", {{"SUDO_UID", ""}, {"SUDO_GID", "100"}}, 0, false, 0, 0},
        {"signed", {{"SUDO_UID", "-1"}, {"SUDO_GID", "100"}}, 0, false, 0, 0},
        {"the no-change id", {{"SUDO_UID", "4294967295"}, {"SUDO_GID", "100"}}, 0, false, 0, 0},
        {"too large", {{"SUDO_UID", "99999999999999999999"}, {"SUDO_GID", "1"}}, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // An unset name gives null, as getenv does, which keeps "no group" distinct from "empty",
        // where the variable exists with no text.
        const auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        const std::optional<FileOwner> owner = InvokingUserFrom(env, c.euid);
        ASSERT_EQ(owner.has_value(), c.found) << c.what;
        if (owner) {
            EXPECT_EQ(owner->uid, c.uid) << c.what;
            EXPECT_EQ(owner->gid, c.gid) << c.what;
        }
    }
}

}  // namespace
}  // namespace kelvora::linux_platform
