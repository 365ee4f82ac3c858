#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/options.h"

namespace kelvora {

// What the process holds that the desktop front end must never run with.
struct ProcessPrivilege {
    unsigned effectiveUid = 0;
    // The kernel's AT_SECURE: the program was started with more than its caller had
    // (file capabilities, set-user-ID or set-group-ID).
    bool secureExec = false;
};

// This process's.
[[nodiscard]] ProcessPrivilege CurrentPrivilege();

// The desktop front end (Qt, the display's connection, the session bus, the file
// dialog and the programs it starts) never runs with port access: not on the real
// ports (--hardware, whoever runs it) and not started with privileges the caller did
// not have. The one line that says so and points to the service and its client;
// empty when the front end may run.
[[nodiscard]] std::string DesktopRefusalLine(const Options& o, const ProcessPrivilege& privilege);

// The environment variables through which Qt, or a library Qt loads into the
// desktop front end, takes code from a place the variable names.
[[nodiscard]] std::span<const char* const> CodeLoadingVariables();

// A D-Bus address list (DBUS_SESSION_BUS_ADDRESS) without its "unixexec:"
// addresses, through which the D-Bus library starts the program they name.
[[nodiscard]] std::string WithoutProgramAddresses(std::string_view addresses);

// Before Qt starts: as root, every CodeLoadingVariables one is removed from the
// environment, and the session bus addresses that run a program (the variable
// itself when no other is left), so that a root run on a simulated board (tests,
// CI) loads and runs no code that a user's environment names (sudo -E passes it
// on). Other users keep them: what they name runs with their own rights.
void DropCodeLoadingVariables(const ProcessPrivilege& privilege);

}  // namespace kelvora
