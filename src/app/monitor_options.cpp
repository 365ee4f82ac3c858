/*
 * Parses one monitoring option per call into MonitorOptions. The result is 1 for an option taken,
 * 0 for one not known here, and -1 with the error text set for a missing or bad value.
 */
#include <cstdlib>
#include <cstring>

#include "app/monitor_options.h"

namespace kelvora {

namespace {

// Moves i onto the value it takes, so the caller's next step lands on the following option. At the
// end of the arguments i stays put.
bool Value(int& i, int argc, char** argv, std::string& out, std::string& error) {
    if (i + 1 >= argc) {
        error = std::string(argv[i]) + " needs a value";
        return false;
    }
    out = argv[++i];
    return true;
}

bool Seconds(const std::string& text, long long& seconds) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test, since strtoll then leaves end on the terminator. "90" gives
    // 90, while "90s" fails because end stops at the s, and "-5" fails as negative.
    if (text.empty() || *end != '\0' || v < 0)
        return false;
    seconds = v;
    return true;
}

}  // namespace

int ParseMonitorOption(MonitorOptions& o, int& i, int argc, char** argv, std::string& error) {
    const std::string a = argv[i];
    std::string v;
    if (a == "--trace") {
        o.trace = true;
    } else if (a == "--hardware") {
        o.hardware = true;
    } else if (a == "--board" || a == "--registry" || a == "--start-time") {
        if (!Value(i, argc, argv, v, error))
            return -1;
        (a == "--board" ? o.board : a == "--registry" ? o.registryPath : o.startTime) = v;
    } else if (a == "--ui") {
        if (!Value(i, argc, argv, v, error))
            return -1;
        if (v == "console") {
            o.ui = MonitorOptions::Ui::Console;
        } else if (v == "none") {
            o.ui = MonitorOptions::Ui::None;
        } else if (v == "tray") {
            o.ui = MonitorOptions::Ui::Tray;
        } else {
            error = "--ui takes tray, console or none, not \"" + v + "\"";
            return -1;
        }
    } else if (a == "--simulate") {
        if (!Value(i, argc, argv, v, error))
            return -1;
        if (!Seconds(v, o.simulateSeconds)) {
            error = "--simulate takes a whole number of seconds, not \"" + v + "\"";
            return -1;
        }
        o.simulate = true;
    } else {
        return 0;
    }
    return 1;
}

}  // namespace kelvora
