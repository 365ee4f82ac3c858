/*
 * Feeds argument lists to ParseCommandLine and checks either the Options it fills in or the reason
 * it gives for refusing. A small helper puts the program's name in front of the arguments and
 * builds the argv array, while the date rules of the start time are also tried directly on
 * ParseStartTime. The longer sets of cases are tables, and each row gets a fresh Options, error
 * string or time, so nothing set by one row can show up in the next. Accepted command lines are
 * compared field by field; refused ones are searched for a piece of the expected message.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvora {
namespace {

// Returns the parser's own verdict and leaves its results in o and error. The arguments are given
// without the program's name, which is added here as argv[0].
bool Parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    // The pointers borrow the text of args, which outlives the call. The array has no closing null
    // pointer, so argc alone marks its end: two arguments give argc 3.
    std::vector<const char*> argv = {"kelvora"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
}

// --hwmon-map may be given once per channel or more; the last one for a channel wins
// where it is used, and an empty input unmaps.
TEST(CommandLine, HwmonMapsAreKeptInTheirOrder) {
    // The three maps mix both spellings, the value as the next argument and the value after "=".
    // Only the first "=" of "--hwmon-map=volt8=nct6796-isa-0290/in8" belongs to the option; the
    // second parts the channel from the input.
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--hwmon", "--hwmon-map", "temp1=k10temp-pci-00c3/temp1",
                       "--hwmon-map=volt8=nct6796-isa-0290/in8", "--hwmon-map", "fan2="},
                      o, error))
        << error;
    EXPECT_TRUE(o.hwmon);
    // The size is asserted because the lines below index the vector, and reading past its end
    // would be undefined.
    ASSERT_EQ(o.hwmonMap.size(), 3u);
    EXPECT_EQ(o.hwmonMap[0].channel, "temp1");
    EXPECT_EQ(o.hwmonMap[0].input, "k10temp-pci-00c3/temp1");
    EXPECT_EQ(o.hwmonMap[1].channel, "volt8");
    EXPECT_EQ(o.hwmonMap[1].input, "nct6796-isa-0290/in8");
    EXPECT_EQ(o.hwmonMap[2].channel, "fan2");
    // "fan2=" must stay in the list as an entry with an empty input. Dropping it would lose the
    // request to unmap the channel.
    EXPECT_EQ(o.hwmonMap[2].input, "");
}

// The legacy command line: the words that do not begin with "--", joined by single
// spaces and compared exactly with "-nosmbus".
TEST(CommandLine, LegacyWordsAreComparedExactlyWithNosmbus) {
    // One argument "-nosmbus x" and the two arguments "-nosmbus" and "x" join to the same text, so
    // both leave noSmbus false. A trailing space or other letter case also breaks the match. In
    // the row with "--board", "demo" is taken as that option's value and does not join the legacy
    // text, so "-nosmbus" still matches.
    struct Case {
        std::vector<std::string> args;
        std::string legacy;
        bool noSmbus;
    } cases[] = {
        {{"-nosmbus"}, "-nosmbus", true},
        {{"-NOSMBUS"}, "-NOSMBUS", false},
        {{"-nosmbus x"}, "-nosmbus x", false},
        {{"-nosmbus", "x"}, "-nosmbus x", false},
        {{"x", "-nosmbus"}, "x -nosmbus", false},
        {{"-nosmbus "}, "-nosmbus ", false},
        {{"--info", "-nosmbus"}, "-nosmbus", true},
        {{"-nosmbus", "--board", "demo"}, "-nosmbus", true},
        {{"/nosmbus"}, "/nosmbus", false},
        {{"-h"}, "-h", false},  // a single dash is legacy text, ignored
        {{}, "", false},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        ASSERT_TRUE(Parse(c.args, o, error)) << error;
        EXPECT_EQ(o.legacyCommandLine, c.legacy);
        EXPECT_EQ(o.noSmbus, c.noSmbus) << c.legacy;
    }
}

TEST(CommandLine, OptionsAndTheirValues) {
    Options o;
    std::string error;
    ASSERT_TRUE(
        Parse({"--board", "tests/x.json", "--registry=/tmp/r.reg", "--info", "--json"}, o, error))
        << error;
    EXPECT_EQ(o.board, "tests/x.json");
    EXPECT_TRUE(o.boardGiven);
    EXPECT_EQ(o.registryFile, "/tmp/r.reg");
    // The flags that were not given are checked too, so an option that switched on a neighbour
    // would fail here.
    EXPECT_TRUE(o.info && o.json && !o.once && !o.hardware);
    EXPECT_FALSE(o.forcePorts);

    Options forced;
    ASSERT_TRUE(Parse({"--hardware", "--force-ports", "--info"}, forced, error)) << error;
    EXPECT_TRUE(forced.forcePorts && forced.hardware);

    // With no arguments the board is still "demo". Only boardGiven tells this default from a
    // "--board demo" that was typed, so the two fields have to be checked together.
    Options d;
    ASSERT_TRUE(Parse({}, d, error));
    EXPECT_EQ(d.board, "demo");
    EXPECT_FALSE(d.boardGiven);

    // The value options are given here as separate arguments. The date is a leap day in a year
    // divisible by 400, and 23:59:59 puts each part of the time at its upper end.
    Options s;
    ASSERT_TRUE(Parse(
        {"--simulate", "3600", "--ui", "console", "--trace", "--start-time", "2000-02-29 23:59:59"},
        s, error))
        << error;
    EXPECT_EQ(s.simulateSeconds, 3600);
    EXPECT_EQ(s.ui, Options::Ui::Console);
    EXPECT_TRUE(s.trace);
    // This has to be an assertion that ends the test: the lines below dereference the optional,
    // which must not be done while it is empty.
    ASSERT_TRUE(s.startTime.has_value());
    EXPECT_EQ(s.startTime->year, 2000);
    EXPECT_EQ(s.startTime->month, 2);
    EXPECT_EQ(s.startTime->day, 29);
    EXPECT_EQ(s.startTime->hour, 23);
    EXPECT_EQ(s.startTime->minute, 59);
    EXPECT_EQ(s.startTime->second, 59);
}

// --serve and --connect take a socket or none: "=PATH", or the next argument when it
// is no option and no legacy switch.
TEST(CommandLine, TheServiceOptionsTakeASocketOrNone) {
    // An empty socket string stands both for an option that was not given and for one given
    // without a path; the bools tell these apart. After "--serve", the word "-nosmbus" is left to
    // the legacy text, and so is "x" after "--connect=/tmp/s", because "=" has already supplied
    // the socket.
    struct Case {
        std::vector<std::string> args;
        bool serve, connect;
        std::string serveSocket, connectSocket, legacy;
    } cases[] = {
        {{"--hardware", "--serve"}, true, false, "", "", ""},
        {{"--serve", "/run/x.sock"}, true, false, "/run/x.sock", "", ""},
        {{"--serve=rel.sock", "--board", "demo"}, true, false, "rel.sock", "", ""},
        {{"--serve", "--board", "demo"}, true, false, "", "", ""},
        {{"--serve", "-nosmbus"}, true, false, "", "", "-nosmbus"},
        {{"--serve", "--ui", "console"}, true, false, "", "", ""},
        {{"--connect"}, false, true, "", "", ""},
        {{"--connect", "/tmp/s", "--once", "--json"}, false, true, "", "/tmp/s", ""},
        {{"--connect=/tmp/s", "x"}, false, true, "", "/tmp/s", "x"},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        // Indexing args[0] for the message needs at least one argument in each row, which this
        // table keeps to.
        ASSERT_TRUE(Parse(c.args, o, error)) << c.args[0] << ": " << error;
        EXPECT_EQ(o.serve, c.serve) << c.args[0];
        EXPECT_EQ(o.connect, c.connect) << c.args[0];
        EXPECT_EQ(o.serveSocket, c.serveSocket);
        EXPECT_EQ(o.connectSocket, c.connectSocket);
        EXPECT_EQ(o.legacyCommandLine, c.legacy);
    }
}

// Default and None are different results: leaving out "--ui" gives Default, while "--ui none" asks
// for no front end and gives None.
TEST(CommandLine, EachFrontEndByItsName) {
    const struct {
        std::vector<std::string> args;
        Options::Ui ui;
    } cases[] = {
        {{}, Options::Ui::Default},
        {{"--ui", "tray"}, Options::Ui::Tray},
        {{"--ui=console"}, Options::Ui::Console},
        {{"--ui", "none"}, Options::Ui::None},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        ASSERT_TRUE(Parse(c.args, o, error)) << error;
        // The first row has no arguments, and calling back() on an empty vector is undefined, so
        // the label is chosen by a test for empty.
        EXPECT_EQ(o.ui, c.ui) << (c.args.empty() ? "(none)" : c.args.back());
    }
}

// Every refusal names what is wrong.
TEST(CommandLine, RefusesWhatCannotBeCarriedOut) {
    // The error field is a part of the message, not the whole. A row can hold several arguments
    // that are fine alone, and its text then shows which rule must refuse them. "--board --info"
    // shows that an option is not swallowed as a value, 99999999999 is beyond a 32-bit int, 1900
    // is no leap year because it divides by 100 but not by 400, and volt9 is one past the last
    // voltage channel.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--frobnicate=1"}, "unknown option \"--frobnicate\""},
        {{"--INFO"}, "unknown option \"--INFO\""},
        {{"--"}, "unknown option \"--\""},
        {{"--board"}, "--board needs a value: NAME|FILE"},
        {{"--board", "--info"}, "--board needs a value: NAME|FILE"},
        {{"--board", "a", "--board", "b"}, "--board is given twice"},
        {{"--info=yes"}, "--info takes no value"},
        {{"--registry="}, "--registry needs a file name"},
        {{"--registry", ""}, "--registry needs a file name"},
        {{"--ui", "gui"}, "--ui must be tray, console or none, not \"gui\""},
        {{"--simulate", "1.5"}, "--simulate needs a whole number of seconds"},
        {{"--simulate", "-1"}, "--simulate needs a whole number of seconds"},
        {{"--simulate", "99999999999"}, "--simulate needs a whole number of seconds"},
        {{"--start-time", "2001-02-29 00:00:00"}, "--start-time needs a local time"},
        {{"--start-time", "2001-01-01 24:00:00"}, "--start-time needs a local time"},
        {{"--start-time", "2001-1-1 00:00:00"}, "--start-time needs a local time"},
        {{"--start-time", "1900-02-29 00:00:00"}, "--start-time needs a local time"},
        {{"--json"}, "--json goes with --info or --once"},
        {{"--info", "--once"}, "cannot be combined"},
        {{"--list-boards", "--simulate", "5"}, "cannot be combined"},
        {{"--hardware", "--board", "demo"}, "--board and --hardware cannot be combined"},
        {{"--hwmon", "--board", "demo"}, "--hwmon and --board cannot be combined"},
        {{"--hwmon", "--hardware"}, "--hwmon and --hardware cannot be combined"},
        {{"--hwmon-map", "temp1=k10temp-pci-00c3/temp1"}, "--hwmon-map goes with --hwmon"},
        {{"--hwmon", "--force-ports"}, "--force-ports goes with the ports, not with --hwmon"},
        {{"--connect", "--force-ports"}, "--force-ports goes with the ports, not with --connect"},
        {{"--hardware", "--force-ports=1"}, "--force-ports takes no value"},
        {{"--hwmon", "--hwmon-map", "temp4=a/temp1"}, "CHANNEL volt0..volt8"},
        {{"--hwmon", "--hwmon-map", "volt9=a/in9"}, "CHANNEL volt0..volt8"},
        {{"--hwmon", "--hwmon-map", "fan=a/fan1"}, "CHANNEL volt0..volt8"},
        {{"--hwmon", "--hwmon-map", "Temp1=a/temp1"}, "CHANNEL volt0..volt8"},
        {{"--hwmon", "--hwmon-map", "temp1"}, "CHANNEL volt0..volt8"},
        {{"--hwmon", "--hwmon-map", "temp1=k10temp"}, "needs CHIP/INPUT"},
        {{"--hwmon", "--hwmon-map", "temp1=/temp1"}, "needs CHIP/INPUT"},
        {{"--hwmon", "--hwmon-map", "temp1=k10temp-pci-00c3/"}, "needs CHIP/INPUT"},
        {{"--hwmon", "--hwmon"}, "--hwmon is given twice"},
        {{"--serve="}, "--serve= needs a socket path"},
        {{"--connect="}, "--connect= needs a socket path"},
        {{"--serve", "--serve"}, "--serve is given twice"},
        {{"--serve", "--hwmon"}, "--serve publishes a chip's readings, not with --hwmon"},
        {{"--hardware", "--serve", "--connect"}, "not with --connect"},
        {{"--serve", "--once"}, "--serve is a monitor on the real clock"},
        {{"--serve", "--info"}, "--serve is a monitor on the real clock"},
        {{"--serve", "--simulate", "5"}, "--serve is a monitor on the real clock"},
        {{"--serve", "--render", "d"}, "--serve is a monitor on the real clock"},
        {{"--serve", "--ui", "tray"}, "--serve runs without the desktop front end"},
        {{"--connect", "--board", "demo"},
         "--connect reads a service's channels, not with --board"},
        {{"--connect", "--hardware"}, "not with --hardware"},
        {{"--connect", "--hwmon"}, "not with --hwmon"},
        {{"--connect", "--simulate", "5"}, "--connect runs on the real clock, not with --simulate"},
        {{"--connect", "--render", "d"}, "--connect runs on the real clock, not with --render"},
        // A control character in a refused argument is shown as an escape, not sent to
        // the terminal: the reason stays one line.
        {{"--\x04"}, "unknown option \"--\\x04\""},
        {{"--ui", "gu\ni"}, "not \"gu\\ni\""},
        {{"--simulate", "5\x1b[2J"}, "not \"5\\x1b[2J\""},
        {{"--hwmon", "--hwmon-map", "temp1=a\r\x7f"}, "not \"a\\r\\x7f\""},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The whole message is scanned, not just the expected part, so a raw control character
        // anywhere in it fails. Where char is signed, bytes from 80h up are negative and fail as
        // well, which holds these messages to printable ASCII.
        for (const char ch : error)
            EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << "a control character in: " << error;
    }
}

// The dates sit on either side of the calendar's rules: 2000 is a leap year and 2100 is not, April
// has no 31st, and months 13 and 0 are refused. The form is strict too, as a "T" between date and
// time or one trailing space is enough to refuse the text.
TEST(CommandLine, StartTimeDates) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"2001-01-01 00:00:00", true},  {"2000-02-29 12:00:00", true},
        {"2100-02-29 12:00:00", false}, {"2024-04-31 00:00:00", false},
        {"2024-12-31 23:59:59", true},  {"2024-13-01 00:00:00", false},
        {"2024-00-10 00:00:00", false}, {"2024-01-01 00:60:00", false},
        {"2024-01-01T00:00:00", false}, {"2024-01-01 00:00:00 ", false},
    };
    for (const Case& c : cases) {
        LocalTime t;
        // Only the verdict is compared; the parts stored in t are checked by the test of
        // "--start-time" above.
        EXPECT_EQ(ParseStartTime(c.text, t), c.ok) << c.text;
    }
}

}  // namespace
}  // namespace kelvora
