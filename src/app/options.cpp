#include "app/options.h"

#include <cstdio>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

namespace kelvora {

namespace {

// Longest simulated run: a hundred years of seconds.
constexpr int64_t kMaxSimulateSeconds = 3155760000;

using Setter = std::function<bool(Options&, const std::string& value, std::string& error)>;

struct OptionSpec {
    std::string_view name;  // without the leading "--"
    bool takesValue;
    std::string_view valueName;
    Setter set;
};

bool Flag(bool Options::*field, Options& o) {
    o.*field = true;
    return true;
}

bool SetUi(Options& o, const std::string& v, std::string& error) {
    if (v != "tray" && v != "console" && v != "none") {
        error = "--ui must be tray, console or none, not \"" + v + "\"";
        return false;
    }
    o.ui = v;
    return true;
}

bool SetSimulate(Options& o, const std::string& v, std::string& error) {
    int64_t seconds = 0;
    bool ok = !v.empty() && v.size() <= 10;
    for (char c : v) {
        if (c < '0' || c > '9')
            ok = false;
        if (ok)
            seconds = seconds * 10 + (c - '0');
    }
    if (!ok || seconds > kMaxSimulateSeconds) {
        error = "--simulate needs a whole number of seconds (0 to " +
                std::to_string(kMaxSimulateSeconds) + "), not \"" + v + "\"";
        return false;
    }
    o.simulateSeconds = seconds;
    return true;
}

bool SetStartTime(Options& o, const std::string& v, std::string& error) {
    StartTime t;
    if (!ParseStartTime(v, t)) {
        error = "--start-time needs a local time as \"YYYY-MM-DD HH:MM:SS\", not \"" + v + "\"";
        return false;
    }
    o.startTime = t;
    return true;
}

const std::vector<OptionSpec>& OptionTable() {
    static const std::vector<OptionSpec> table = {
        {"board", true, "NAME|FILE",
         [](Options& o, const std::string& v, std::string&) {
             o.board = v;
             o.boardGiven = true;
             return true;
         }},
        {"list-boards", false, "",
         [](Options& o, auto&, auto&) { return Flag(&Options::listBoards, o); }},
        {"hardware", false, "",
         [](Options& o, auto&, auto&) { return Flag(&Options::hardware, o); }},
        {"registry", true, "FILE",
         [](Options& o, const std::string& v, std::string&) {
             o.registryFile = v;
             return true;
         }},
        {"help", false, "", [](Options& o, auto&, auto&) { return Flag(&Options::help, o); }},
        {"version", false, "", [](Options& o, auto&, auto&) { return Flag(&Options::version, o); }},
        {"info", false, "", [](Options& o, auto&, auto&) { return Flag(&Options::info, o); }},
        {"once", false, "", [](Options& o, auto&, auto&) { return Flag(&Options::once, o); }},
        {"json", false, "", [](Options& o, auto&, auto&) { return Flag(&Options::json, o); }},
        {"trace", false, "", [](Options& o, auto&, auto&) { return Flag(&Options::trace, o); }},
        {"ui", true, "tray|console|none", SetUi},
        {"simulate", true, "SECONDS", SetSimulate},
        {"start-time", true, "\"YYYY-MM-DD HH:MM:SS\"", SetStartTime},
    };
    return table;
}

const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : OptionTable()) {
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}

// Combinations that cannot be carried out together.
bool CheckCombination(const Options& o, std::string& error) {
    const int commands = o.listBoards + o.info + o.once + o.simulateSeconds.has_value();
    if (commands > 1) {
        error = "--list-boards, --info, --once and --simulate cannot be combined";
        return false;
    }
    if (o.json && !o.info && !o.once) {
        error = "--json goes with --info or --once";
        return false;
    }
    if (o.hardware && o.boardGiven) {
        error = "--board and --hardware cannot be combined (a board is a simulated machine)";
        return false;
    }
    return true;
}

}  // namespace

bool ParseStartTime(const std::string& text, StartTime& time) {
    if (text.size() != 19)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char sep = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : 0;
        if (sep != 0 ? c != sep : (c < '0' || c > '9'))
            return false;
    }
    StartTime t;
    std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &t.year, &t.month, &t.day, &t.hour,
                &t.minute, &t.second);
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    const int daysIn[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1601 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysIn[t.month - 1] ||
        t.hour > 23 || t.minute > 59 || t.second > 59) {
        return false;
    }
    time = t;
    return true;
}

bool ParseCommandLine(int argc, const char* const* argv, Options& o, std::string& error) {
    std::set<std::string_view> seen;
    std::vector<std::string> legacy;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            legacy.push_back(arg);
            continue;
        }
        const auto eq = arg.find('=');
        const std::string name =
            arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const OptionSpec* spec = FindOption(name);
        if (spec == nullptr) {
            error =
                "unknown option \"" + (eq == std::string::npos ? arg : arg.substr(0, eq)) + "\"";
            return false;
        }
        if (!seen.insert(spec->name).second) {
            error = "--" + name + " is given twice";
            return false;
        }
        std::string value;
        if (!spec->takesValue) {
            if (eq != std::string::npos) {
                error = "--" + name + " takes no value";
                return false;
            }
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0) {
            value = argv[++i];
        } else {
            error = "--" + name + " needs a value: " + std::string(spec->valueName);
            return false;
        }
        if (!spec->set(o, value, error))
            return false;
    }
    for (size_t i = 0; i < legacy.size(); ++i) {
        if (i > 0)
            o.legacyCommandLine += ' ';
        o.legacyCommandLine += legacy[i];
    }
    // Compared exactly, case and all: "-NOSMBUS" or "-nosmbus x" is no option.
    o.noSmbus = o.legacyCommandLine == "-nosmbus";
    return CheckCombination(o, error);
}

}  // namespace kelvora
