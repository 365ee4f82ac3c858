/*
 * Turns argv into a filled Options, or into one line saying why it was refused. ParseCommandLine
 * walks the arguments once: those starting with "--" go to TakeOption, which finds them in the
 * kOptions table and sets a flag or calls a setter, and the others are joined into the legacy
 * text. A setter judges its own value alone; the Check functions run after the walk, so they see
 * the same result whatever order the options came in. Where an empty string or zero stands for
 * "not given", the setter refuses that value, and the checks rely on this.
 */
#include "app/options.h"

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "text/escape_controls.h"

namespace kelvora {

namespace {

// Longest simulated run: a hundred years of seconds.
constexpr int64_t kMaxSimulateSeconds = 3155760000;

using Setter = bool (*)(Options&, const std::string& value, std::string& error);

// An option: a flag sets its field; an option with a value hands it to its setter. An
// option whose value may be left out sets its flag and hands the value, when given, to
// its setter.
struct OptionSpec {
    std::string_view name;  // without the leading "--"
    // Null for an option that must have a value; TakeOption tests this field to tell a plain flag
    // from such an option.
    bool Options::*flag;
    // Quoted when a required value is missing, so a plain flag leaves it empty.
    std::string_view valueName;
    // Null only for a plain flag. TakeOption calls it untested when `flag` is null or a value came
    // with an `optionalValue` option.
    Setter set;
    // The setter of a repeatable option has to append, as SetHwmonMap does, or the last value
    // would replace the earlier ones.
    bool repeatable = false;  // may be given more than once
    // Needs both `flag` and `set`: the flag records the option even when no value follows.
    bool optionalValue = false;
};

// Options::board starts as "demo", so its text cannot show whether the user chose a board;
// boardGiven does, and the combination checks read that instead.
bool SetBoard(Options& o, const std::string& v, std::string&) {
    o.board = v;
    o.boardGiven = true;
    return true;
}

bool SetRegistry(Options& o, const std::string& v, std::string& error) {
    // An empty name would silently mean the default file.
    if (v.empty()) {
        error = "--registry needs a file name";
        return false;
    }
    o.registryFile = v;
    return true;
}

struct UiName {
    std::string_view name;
    Options::Ui ui;
};

// Ui::Default has no name here: it can only mean that --ui was not given, which the --render and
// --plot checks depend on.
constexpr UiName kUiNames[] = {
    {"tray", Options::Ui::Tray},
    {"console", Options::Ui::Console},
    {"none", Options::Ui::None},
};

// The match is exact, case included: "Tray" is refused.
bool SetUi(Options& o, const std::string& v, std::string& error) {
    for (const UiName& u : kUiNames) {
        if (u.name == v) {
            o.ui = u.ui;
            return true;
        }
    }
    error = "--ui must be tray, console or none, not \"" + v + "\"";
    return false;
}

bool SetSimulate(Options& o, const std::string& v, std::string& error) {
    int64_t seconds = 0;
    // Ten digits are enough for the limit and keep the sum at 9999999999 or less, far inside
    // int64_t, so the loop cannot overflow before the range test.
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

// Parses into a local first, so o.startTime stays unset when the text is refused.
bool SetStartTime(Options& o, const std::string& v, std::string& error) {
    LocalTime t;
    if (!ParseStartTime(v, t)) {
        error = "--start-time needs a local time as \"YYYY-MM-DD HH:MM:SS\", not \"" + v + "\"";
        return false;
    }
    o.startTime = t;
    return true;
}

bool SetRender(Options& o, const std::string& v, std::string& error) {
    // CheckDesktopCombination reads an empty renderDir as "no --render", so an empty name would
    // drop the option without a word.
    if (v.empty()) {
        error = "--render needs a directory";
        return false;
    }
    o.renderDir = v;
    return true;
}

bool SetActions(Options& o, const std::string& v, std::string& error) {
    if (v.empty()) {
        error = "--actions needs a file name";
        return false;
    }
    o.actionsFile = v;
    return true;
}

bool SetPlot(Options& o, const std::string& v, std::string& error) {
    // An empty plotLog means that --plot was not given, and the checks would then blame --output
    // or --size instead.
    if (v.empty()) {
        error = "--plot needs a history log";
        return false;
    }
    o.plotLog = v;
    return true;
}

bool SetOutput(Options& o, const std::string& v, std::string& error) {
    if (v.empty()) {
        error = "--output needs a file name";
        return false;
    }
    o.plotOutput = v;
    return true;
}

// "WxH" in pixels: large enough for three panels with their axes, small enough to be
// drawn in memory (at four bytes a pixel, 16000 x 16000 is 1 GB).
constexpr int kPlotLeast = 300;
// By the same reckoning the largest picture allowed takes 8000 x 8000 x 4 = 256,000,000 bytes.
constexpr int kPlotMost = 8000;

bool SetSize(Options& o, const std::string& v, std::string& error) {
    int w = 0;
    int h = 0;
    char end = 0;
    const size_t x = v.find('x');
    // Exactly one 'x' with one to five digits on either side, so both numbers fit an int and
    // sscanf meets no sign or space. In "1200x900" x is 4 and the size 8: 4 digits before, and 8 -
    // 4 = 4 characters from the 'x' on, where 6 are allowed.
    const bool digits = x != std::string::npos && x > 0 && x + 1 < v.size() &&
                        v.find_first_not_of("0123456789x") == std::string::npos &&
                        v.find('x', x + 1) == std::string::npos && x <= 5 && v.size() - x <= 6;
    // The result must be 2: a third conversion would mean that a character was left over after the
    // height.
    if (!digits || std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &end) != 2 || w < kPlotLeast ||
        h < kPlotLeast || w > kPlotMost || h > kPlotMost) {
        error = "--size needs WIDTHxHEIGHT in pixels, each " + std::to_string(kPlotLeast) + " to " +
                std::to_string(kPlotMost) + " (\"1200x900\"), not \"" + v + "\"";
        return false;
    }
    o.plotWidth = w;
    o.plotHeight = h;
    // The defaults are a valid size too, so only this flag lets CheckPlotCombination notice a
    // --size without --plot.
    o.plotSizeGiven = true;
    return true;
}

// "CHANNEL=CHIP/INPUT": the channel as the registry numbers it, the input as libsensors
// names it; an empty input unmaps the channel.
bool SetHwmonMap(Options& o, const std::string& v, std::string& error) {
    // Splits at the first '=', so the input may hold more of them. Without one, substr takes the
    // whole text as the channel, and the test below refuses it.
    const size_t eq = v.find('=');
    const std::string channel = v.substr(0, eq);
    if (eq == std::string::npos || !IsHwmonChannelName(channel)) {
        error =
            "--hwmon-map needs CHANNEL=CHIP/INPUT with CHANNEL volt0..volt8, temp0..temp3 "
            "or fan0..fan2, not \"" +
            v + "\"";
        return false;
    }
    const std::string input = v.substr(eq + 1);
    // The last slash separates chip from input, so a chip name may itself contain slashes. Both
    // sides must be non-empty: "chip/" and "/temp1" are refused, while a wholly empty input passes
    // as the unmapping form.
    const size_t slash = input.rfind('/');
    if (!input.empty() && (slash == std::string::npos || slash == 0 || slash + 1 == input.size())) {
        error = "--hwmon-map " + channel +
                "= needs CHIP/INPUT (\"k10temp-pci-00c3/temp1\"), not \"" + input + "\"";
        return false;
    }
    // Entries are neither merged nor checked for duplicates: a channel given twice is stored
    // twice, in command line order.
    o.hwmonMap.push_back({channel, input});
    return true;
}

bool SetMetrics(Options& o, const std::string& v, std::string& error) {
    // ParseListenAddress refuses port 0 and writes its results only on success, so a metricsPort
    // other than 0 proves that --metrics was given.
    if (!ParseListenAddress(v, o.metricsAddress, o.metricsPort)) {
        error =
            "--metrics needs [ADDR:]PORT with PORT 1 to 65535 (\"9232\", \"0.0.0.0:9232\", "
            "\"[::1]:9232\"), not \"" +
            v + "\"";
        return false;
    }
    return true;
}

bool SetTextfile(Options& o, const std::string& v, std::string& error) {
    if (v.empty()) {
        error = "--textfile needs a file name";
        return false;
    }
    o.textfile = v;
    return true;
}

// A socket path of --serve or --connect, when one is given: not empty.
bool SocketPath(const char* option, const std::string& v, std::string& into, std::string& error) {
    // An empty path stands for the default place, which is asked for by leaving the value out.
    // TakeOption does not call the setter then, so only an explicit "--serve=" or "--connect="
    // ends up here empty.
    if (v.empty()) {
        error = std::string(option) + "= needs a socket path (or none, for the default)";
        return false;
    }
    into = v;
    return true;
}

bool SetServeSocket(Options& o, const std::string& v, std::string& error) {
    return SocketPath("--serve", v, o.serveSocket, error);
}

bool SetConnectSocket(Options& o, const std::string& v, std::string& error) {
    return SocketPath("--connect", v, o.connectSocket, error);
}

// Each row is one of three shapes: a flag alone, a setter alone, or both with optionalValue set.
// TakeOption picks its branch by these fields, so a new row must fit one of them.
constexpr OptionSpec kOptions[] = {
    {"board", nullptr, "NAME|FILE", SetBoard},
    {"list-boards", &Options::listBoards, "", nullptr},
    {"hardware", &Options::hardware, "", nullptr},
    {"force-ports", &Options::forcePorts, "", nullptr},
    {"hwmon", &Options::hwmon, "", nullptr},
    {"hwmon-map", nullptr, "CHANNEL=CHIP/INPUT", SetHwmonMap, true},
    {"serve", &Options::serve, "[SOCKET]", SetServeSocket, false, true},
    {"connect", &Options::connect, "[SOCKET]", SetConnectSocket, false, true},
    {"registry", nullptr, "FILE", SetRegistry},
    {"help", &Options::help, "", nullptr},
    {"version", &Options::version, "", nullptr},
    {"info", &Options::info, "", nullptr},
    {"once", &Options::once, "", nullptr},
    {"json", &Options::json, "", nullptr},
    {"trace", &Options::trace, "", nullptr},
    {"ui", nullptr, "tray|console|none", SetUi},
    {"simulate", nullptr, "SECONDS", SetSimulate},
    {"start-time", nullptr, "\"YYYY-MM-DD HH:MM:SS\"", SetStartTime},
    {"render", nullptr, "DIR", SetRender},
    {"actions", nullptr, "FILE", SetActions},
    {"metrics", nullptr, "[ADDR:]PORT", SetMetrics},
    {"textfile", nullptr, "FILE", SetTextfile},
    {"alert-rules", &Options::alertRules, "", nullptr},
    {"plot", nullptr, "LOG", SetPlot},
    {"output", nullptr, "PNG", SetOutput},
    {"size", nullptr, "WxH", SetSize},
};

// Names match whole and with case; there are no abbreviations. The result points into the static
// table and stays valid for the whole run; null means unknown.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : kOptions) {
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}

// The desktop front end's options: the tray runs on the real clock, the pictures are
// taken of a simulated board.
bool CheckDesktopCombination(const Options& o, std::string& error) {
    if (o.ui == Options::Ui::Tray && o.simulateSeconds.has_value()) {
        error =
            "--ui tray runs on the real clock, not with --simulate (--render pictures a "
            "simulated run)";
        return false;
    }
    if (!o.actionsFile.empty() && o.renderDir.empty()) {
        error = "--actions goes with --render";
        return false;
    }
    // The rules below concern --render only. --simulate is not among them, as the pictures may
    // come from a simulated run.
    if (o.renderDir.empty())
        return true;
    if (o.listBoards || o.info || o.once) {
        error = "--render cannot be combined with --list-boards, --info or --once";
        return false;
    }
    if (o.hardware) {
        error = "--render pictures a simulated board, not --hardware";
        return false;
    }
    if (o.ui != Options::Ui::Default) {
        error = "--render draws the desktop front end offscreen; --ui does not go with it";
        return false;
    }
    return true;
}

// The kernel's sensors are read instead of a simulated board or the machine's ports.
bool CheckHwmonCombination(const Options& o, std::string& error) {
    if (!o.hwmonMap.empty() && !o.hwmon) {
        error = "--hwmon-map goes with --hwmon";
        return false;
    }
    // CheckServiceCombination has run before and refused --hwmon together with --connect, so at
    // most one of the two is set and the message names the right one.
    if (o.forcePorts && (o.hwmon || o.connect)) {
        error = std::string("--force-ports goes with the ports, not with ") +
                (o.hwmon ? "--hwmon" : "--connect") + " (which touches none)";
        return false;
    }
    if (!o.hwmon)
        return true;
    if (o.boardGiven || o.hardware) {
        error = std::string("--hwmon and ") + (o.hardware ? "--hardware" : "--board") +
                " cannot be combined (--hwmon reads the kernel's sensors instead)";
        return false;
    }
    return true;
}

// The metrics are served and written while the program monitors.
bool CheckMetricsCombination(const Options& o, std::string& error) {
    // Either option alone brings the rule into force. --simulate is left out of the refusals: a
    // simulated run may serve or write metrics too.
    if (o.metricsPort == 0 && o.textfile.empty())
        return true;
    if (o.listBoards || o.info || o.once || o.alertRules || !o.renderDir.empty()) {
        error =
            "--metrics and --textfile go with a monitor run, not with --list-boards, --info, "
            "--once, --alert-rules or --render";
        return false;
    }
    return true;
}

// --plot draws a log that is there already: it runs no monitor and reads no board.
bool CheckPlotCombination(const Options& o, std::string& error) {
    if (o.plotLog.empty()) {
        if (!o.plotOutput.empty() || o.plotSizeGiven) {
            error = "--output and --size go with --plot";
            return false;
        }
        return true;
    }
    if (o.plotOutput.empty()) {
        error = "--plot needs --output PNG, the picture to write";
        return false;
    }
    // Fields with a default need their own sign of having been given: boardGiven for the board,
    // Ui::Default for --ui, port 0 for --metrics.
    const bool other = o.boardGiven || o.listBoards || o.hardware || o.hwmon || o.info || o.once ||
                       o.json || o.trace || o.ui != Options::Ui::Default || o.simulateSeconds ||
                       o.startTime || !o.renderDir.empty() || !o.registryFile.empty() ||
                       !o.hwmonMap.empty() || o.serve || o.connect || o.metricsPort != 0 ||
                       !o.textfile.empty() || o.alertRules;
    if (other) {
        error = "--plot draws a history log; it goes only with --output and --size";
        return false;
    }
    return true;
}

// The service publishes a chip's readings (the machine's ports, or a simulated board
// for tests and demonstrations) from a monitor without a front end; its client reads
// them instead of a board, the ports or the kernel's sensors.
bool CheckServiceCombination(const Options& o, std::string& error) {
    if (o.serve) {
        if (o.hwmon || o.connect) {
            error = std::string("--serve publishes a chip's readings, not with ") +
                    (o.hwmon ? "--hwmon" : "--connect") + " (which needs no service)";
            return false;
        }
        if (o.listBoards || o.info || o.once || o.simulateSeconds.has_value() ||
            !o.renderDir.empty()) {
            error =
                "--serve is a monitor on the real clock: not with --list-boards, --info, --once, "
                "--simulate or --render";
            return false;
        }
        if (o.ui == Options::Ui::Tray) {
            error = "--serve runs without the desktop front end (--ui console or none)";
            return false;
        }
    }
    // A --serve run that passed the block above leaves here, since --serve with --connect was
    // already refused.
    if (!o.connect)
        return true;
    if (o.boardGiven || o.hardware || o.hwmon) {
        // Several of the three may be set; the message names just one, --hwmon before --hardware
        // before --board.
        error = std::string("--connect reads a service's channels, not with ") +
                (o.hwmon      ? "--hwmon"
                 : o.hardware ? "--hardware"
                              : "--board");
        return false;
    }
    if (o.simulateSeconds.has_value() || !o.renderDir.empty()) {
        error = std::string("--connect runs on the real clock, not with ") +
                (o.simulateSeconds.has_value() ? "--simulate" : "--render");
        return false;
    }
    return true;
}

// Combinations that cannot be carried out together.
bool CheckCombination(const Options& o, std::string& error) {
    // The order of the checks decides which reason is reported when several rules are broken, and
    // later checks may count on what earlier ones ruled out.
    if (!CheckPlotCombination(o, error))
        return false;
    // Each bool adds 0 or 1, so "--info --once" gives 2 and is refused.
    const int commands =
        o.listBoards + o.info + o.once + o.simulateSeconds.has_value() + o.alertRules;
    if (commands > 1) {
        error = "--list-boards, --info, --once, --simulate and --alert-rules cannot be combined";
        return false;
    }
    if (!CheckMetricsCombination(o, error))
        return false;
    if (o.json && !o.info && !o.once) {
        error = "--json goes with --info or --once";
        return false;
    }
    if (o.hardware && o.boardGiven) {
        error = "--board and --hardware cannot be combined (a board is a simulated machine)";
        return false;
    }
    return CheckServiceCombination(o, error) && CheckHwmonCombination(o, error) &&
           CheckDesktopCombination(o, error);
}

// Takes the option at argv[i] and its value (the rest after "=", or the next argument
// when that is not an option itself), advancing i past the value.
bool TakeOption(int argc, const char* const* argv, int& i, std::set<std::string_view>& seen,
                Options& o, std::string& error) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    // The first '=' ends the name: in "--board=demo" it is at 7, and 7 - 2 = 5 characters from
    // index 2 give "board". Later ones stay in the value, as "--hwmon-map=temp1=chip/temp1" needs.
    const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const OptionSpec* spec = FindOption(name);
    if (spec == nullptr) {
        error = "unknown option \"--" + name + "\"";
        return false;
    }
    // The set holds views, so it must be given spec->name from the static table; a view of the
    // local `name` would dangle once this call returns.
    if (!seen.insert(spec->name).second && !spec->repeatable) {
        error = "--" + name + " is given twice";
        return false;
    }
    if (spec->optionalValue) {
        o.*(spec->flag) = true;
        // The value is the rest after "=", or the next argument that is no option or
        // legacy switch; without either, the option stands alone.
        if (eq != std::string::npos)
            return spec->set(o, arg.substr(eq + 1), error);
        // Any leading '-' stops the value here, so "--serve -nosmbus" leaves the switch to the
        // legacy words. An empty argument is not taken either.
        if (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0')
            return spec->set(o, argv[++i], error);
        return true;
    }
    if (spec->flag != nullptr) {
        if (eq != std::string::npos) {
            error = "--" + name + " takes no value";
            return false;
        }
        o.*(spec->flag) = true;
        return true;
    }
    std::string value;
    if (eq != std::string::npos) {
        // Only a leading "--" stops a required value, unlike an optional one: "--simulate -5"
        // hands "-5" to the setter, which refuses it, and "--board -nosmbus" takes the switch as
        // the board.
        value = arg.substr(eq + 1);
    } else if (i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0) {
        value = argv[++i];
    } else {
        error = "--" + name + " needs a value: " + std::string(spec->valueName);
        return false;
    }
    return spec->set(o, value, error);
}

}  // namespace

bool IsHwmonChannelName(std::string_view name) {
    struct Kind {
        std::string_view prefix;
        char last;
    };
    static constexpr Kind kKinds[] = {{"volt", '8'}, {"temp", '3'}, {"fan", '2'}};
    for (const Kind& k : kKinds) {
        // One digit must follow the prefix, so "volt10" matches no kind and "temp4" fails on '4' >
        // '3'.
        if (name.size() == k.prefix.size() + 1 && name.substr(0, k.prefix.size()) == k.prefix)
            return name.back() >= '0' && name.back() <= k.last;
    }
    return false;
}

bool ParseListenAddress(std::string_view text, std::string& address, int& port) {
    std::string_view host = "127.0.0.1";
    std::string_view digits = text;
    // The last colon, because an IPv6 address has its own: "[::1]:9232" splits into "[::1]" and
    // "9232", and the brackets are then removed. "::1:9232" is refused for its colons without
    // brackets.
    const size_t colon = text.rfind(':');
    if (colon != std::string_view::npos) {
        host = text.substr(0, colon);
        digits = text.substr(colon + 1);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        else if (host.find(':') != std::string_view::npos)
            return false;  // an IPv6 address goes in brackets
        // Catches ":9232" and "[]:9232". Leaving out the address means leaving out the colon too.
        if (host.empty())
            return false;
    }
    // Five digits keep the value at 99999 or less, so it cannot overflow; leading zeros count
    // towards the five.
    if (digits.empty() || digits.size() > 5)
        return false;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    // The outputs are written only from here on, so a refused text leaves both as they were.
    address = std::string(host);
    port = value;
    return true;
}

bool ParseStartTime(const std::string& text, LocalTime& time) {
    if (text.size() != 19)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Positions 4, 7, 10, 13 and 16 hold separators; 0 marks a place where a digit must stand.
        const char sep = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : 0;
        if (sep != 0 ? c != sep : (c < '0' || c > '9'))
            return false;
    }
    LocalTime t;
    // The shape is already proven, so all six numbers are read and none can be negative; the tests
    // below therefore need no lower bound for the time of day.
    std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &t.year, &t.month, &t.day, &t.hour,
                &t.minute, &t.second);
    // 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    const int daysIn[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes daysIn; moving the day test forward could read outside
    // the array. "2023-02-29 00:00:00" fails here, as 29 > 28.
    if (t.year < 1601 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysIn[t.month - 1] ||
        t.hour > 23 || t.minute > 59 || t.second > 59) {
        return false;
    }
    time = t;
    return true;
}

namespace {

// Expects a fresh Options, since the legacy words are appended to what is there. TakeOption moves
// `i` past a value it consumes, so that value is not seen again as a legacy word.
bool ParseArguments(int argc, const char* const* argv, Options& o, std::string& error) {
    std::set<std::string_view> seen;
    int legacyWords = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).rfind("--", 0) == 0) {
            if (!TakeOption(argc, argv, i, seen, o, error))
                return false;
            continue;
        }
        // The legacy command line: its words joined by single spaces.
        if (legacyWords++ > 0)
            o.legacyCommandLine += ' ';
        // The separator depends on the word count, not on the text being empty, so an empty first
        // argument still leaves its space: "" and "-nosmbus" give " -nosmbus", which does not
        // switch noSmbus on.
        o.legacyCommandLine += argv[i];
    }
    // Compared exactly, case and all: "-NOSMBUS" or "-nosmbus x" is no option.
    o.noSmbus = o.legacyCommandLine == "-nosmbus";
    return CheckCombination(o, error);
}

}  // namespace

// On failure `o` may be partly filled by the options taken before the refusal, so it should not be
// used then.
bool ParseCommandLine(int argc, const char* const* argv, Options& o, std::string& error) {
    if (ParseArguments(argc, argv, o, error))
        return true;
    // The reason quotes the arguments it refuses: a line break or an escape sequence
    // in one is shown, not acted on, and the reason stays one line.
    error = EscapeControls(error);
    return false;
}

}  // namespace kelvora
