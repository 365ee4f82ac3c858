#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace kelvora {

// The parsed command line: what every command runs with. Arguments that begin with
// "--" are options; all others form the legacy command line.
struct Options {
    // The front end of a monitor run; Default: the program's choice for this session.
    enum class Ui { Default, Tray, Console, None };

    std::string board = "demo";  // built-in board name or board file path
    bool boardGiven = false;
    bool listBoards = false;
    bool hardware = false;
    bool hwmon = false;  // the kernel's sensors through libsensors
    // --hwmon-map CHANNEL=CHIP/INPUT, in the order given: the channel's registry
    // number ("temp1") and the input ("k10temp-pci-00c3/temp1"; empty: unmapped).
    struct HwmonMap {
        std::string channel;
        std::string input;
    };
    std::vector<HwmonMap> hwmonMap;
    // --serve [SOCKET]: the monitor as a service without a front end, publishing each
    // cycle's readings on a Unix socket; --connect [SOCKET]: the channels read from such
    // a service. The socket empty: the default place.
    bool serve = false;
    std::string serveSocket;
    bool connect = false;
    std::string connectSocket;
    // --metrics [ADDR:]PORT: GET /metrics served there while the program monitors
    // (port 0: not given; the address 127.0.0.1 when only a port is given).
    std::string metricsAddress;
    int metricsPort = 0;
    // --textfile FILE: the same text written there after every cycle (empty: not given).
    std::string textfile;
    bool alertRules = false;   // --alert-rules: print Prometheus alerting rules and exit
    std::string registryFile;  // empty: the default place
    bool help = false;
    bool version = false;
    bool info = false;
    bool once = false;
    bool json = false;
    bool trace = false;
    Ui ui = Ui::Default;
    std::optional<int64_t> simulateSeconds;  // given: run on the virtual clock that long
    std::optional<LocalTime> startTime;      // none: 2001-01-01 00:00:00 under --simulate
    // --render DIR: the desktop front end's pictures and dumps go there; --actions
    // FILE: the user steps replayed first. Empty: not given.
    std::string renderDir;
    std::string actionsFile;
    // --plot LOG --output PNG [--size WxH]: the graph of a history log drawn into a
    // picture of that size. Empty: not given.
    std::string plotLog;
    std::string plotOutput;
    int plotWidth = 1200;
    int plotHeight = 900;
    bool plotSizeGiven = false;

    // The non-option arguments joined by single spaces, and whether that text is
    // exactly "-nosmbus".
    std::string legacyCommandLine;
    bool noSmbus = false;
    // --force-ports: ports a kernel driver holds are used all the same.
    bool forcePorts = false;
};

// Parses argv[1..argc-1]. On an unknown option, a missing or malformed value or a
// combination that makes no sense, returns false with a one-line reason in `error`.
[[nodiscard]] bool ParseCommandLine(int argc, const char* const* argv, Options& options,
                                    std::string& error);

// Whether `name` is a channel as --hwmon-map and the registry number them: volt0 to
// volt8, temp0 to temp3, fan0 to fan2.
[[nodiscard]] bool IsHwmonChannelName(std::string_view name);

// Parses "[ADDR:]PORT" (ADDR a host name, an IPv4 address or an IPv6 one in brackets,
// PORT 1 to 65535); the address is 127.0.0.1 when only a port is given.
[[nodiscard]] bool ParseListenAddress(std::string_view text, std::string& address, int& port);

// Parses "YYYY-MM-DD HH:MM:SS" (a real date and time of day, year 1601 to 9999).
[[nodiscard]] bool ParseStartTime(const std::string& text, LocalTime& time);

}  // namespace kelvora
