#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/commands.h"
#include "app/desktop_privilege.h"
#include "app/options.h"
#include "sim/board_reader.h"

namespace kelvora {

namespace {

// The desktop front end, as this process may run it: refused in one line where it
// would have port access, and as root without the variables that would have Qt load
// code from elsewhere. Both before Qt starts, in either program.
int RunDesktop(const Options& o, DesktopUse use, DesktopRun desktop, int argc, char** argv) {
    const ProcessPrivilege privilege = CurrentPrivilege();
    const std::string refusal = DesktopRefusalLine(o, privilege);
    if (!refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
        return 2;
    }
    DropCodeLoadingVariables(privilege);
    return desktop(o, use, argc, argv);
}

int Dispatch(const Options& o, DesktopRun desktop, int argc, char** argv) {
    if (o.help)
        return HelpCommand(o);
    if (o.version)
        return VersionCommand(o);
    if (o.listBoards)
        return ListBoardsCommand(o);
    if (o.info)
        return InfoCommand(o);
    if (o.once)
        return OnceCommand(o);
    if (o.alertRules)
        return AlertRulesCommand(o);
    const DesktopUse use = ChooseDesktop(o, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (use != DesktopUse::None)
        return RunDesktop(o, use, desktop, argc, argv);
    return MonitorCommand(o);
}

}  // namespace

int RunProgram(int argc, char** argv) {
    return RunProgram(argc, argv, ExecDesktopProgram);
}

// Only BoardError is caught; any other exception passes to the caller.
int RunProgram(int argc, char** argv, DesktopRun desktop) {
    Options options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "kelvora: %s (kelvora --help lists the options)\n", error.c_str());
        return 2;
    }
    try {
        return Dispatch(options, desktop, argc, argv);
    } catch (const sim::BoardError& e) {
        // A malformed board file: one line naming the file, the place and the fault.
        std::fprintf(stderr, "kelvora: %s\n", e.what());
        return 2;
    }
}

}  // namespace kelvora
