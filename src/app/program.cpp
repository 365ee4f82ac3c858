#include "app/program.h"

#include <cstdio>
#include <string>

#include "app/monitor_options.h"
#include "sim/board_file.h"
#include "sim/builtin_boards.h"

namespace kelvora {

int RunProgram(int argc, char** argv) {
    MonitorOptions options;
    std::string legacy;  // the words that are not options, joined by single spaces
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--list-boards") {
            for (const auto& b : sim::BuiltinBoards())
                std::printf("%.*s\n", static_cast<int>(b.name.size()), b.name.data());
            return 0;
        }
        std::string error;
        const int taken = ParseMonitorOption(options, i, argc, argv, error);
        if (taken < 0 || (taken == 0 && a.rfind("--", 0) == 0)) {
            std::fprintf(stderr, "kelvora: %s\n",
                         taken < 0 ? error.c_str() : ("unknown option " + a).c_str());
            return 2;
        }
        if (taken == 0)
            legacy += (legacy.empty() ? "" : " ") + a;
    }
    options.noSmbus = legacy == "-nosmbus";
    return options.simulate ? RunSimulate(options) : RunMonitor(options);
}

}  // namespace kelvora
