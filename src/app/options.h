#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kelvora {

// A local time as "YYYY-MM-DD HH:MM:SS" gives it.
struct StartTime {
    int year = 2001, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The parsed command line. Arguments that begin with "--" are options; all others
// form the legacy command line.
struct Options {
    std::string board = "demo";  // built-in board name or board file path
    bool boardGiven = false;
    bool listBoards = false;
    bool hardware = false;
    std::string registryFile;  // empty: the default place
    bool help = false;
    bool version = false;
    bool info = false;
    bool once = false;
    bool json = false;
    bool trace = false;
    std::string ui;  // "tray", "console", "none"; empty: not given
    std::optional<int64_t> simulateSeconds;
    std::optional<StartTime> startTime;
    // --render DIR: the desktop front end's pictures and dumps go there; --actions
    // FILE: the user steps replayed first. Empty: not given.
    std::string renderDir;
    std::string actionsFile;

    // The non-option arguments joined by single spaces, and whether that text is
    // exactly "-nosmbus".
    std::string legacyCommandLine;
    bool noSmbus = false;
};

// Parses argv[1..argc-1]. On an unknown option, a missing or malformed value or a
// combination that makes no sense, returns false with a one-line reason in `error`.
bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error);

// Parses "YYYY-MM-DD HH:MM:SS" (a real date and time of day, year 1601 to 9999).
bool ParseStartTime(const std::string& text, StartTime& time);

}  // namespace kelvora
