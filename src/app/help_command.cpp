/*
 * Prints the usage text, a single constant compiled into the program, to standard output and
 * reports success. Nothing in it is computed at run time, so it reads the same on every machine
 * and with every combination of options.
 */
#include <cstdio>

#include "app/commands.h"

namespace kelvora {

namespace {

constexpr char kHelp[] =
    "Usage: kelvora [options] [-nosmbus]\n"
    "\n"
    "A hardware monitor: voltages, temperatures and fan speeds of the motherboard's\n"
    "monitor chip, on a simulated board (the default), on this machine's ports, or\n"
    "from the kernel's sensors.\n"
    "\n"
    "Options:\n"
    "  --board NAME|FILE       simulated board: a built-in name or a board file (default demo)\n"
    "  --list-boards           list the built-in boards\n"
    "  --hardware              use this Linux machine's I/O ports (root or CAP_SYS_RAWIO);\n"
    "                          never with the tray: --ui console, --info or --once\n"
    "  --force-ports           use an SMBus host's or a monitor chip's ports even where a\n"
    "                          kernel driver holds them (/proc/ioports, sysfs); without\n"
    "                          it such a device is left to its driver and taken as absent\n"
    "  --hwmon                 read the kernel's sensors (/sys/class/hwmon) through\n"
    "                          libsensors, as any user\n"
    "  --hwmon-map CHANNEL=CHIP/INPUT\n"
    "                          with --hwmon: feed a channel (volt0..volt8, temp0..temp3,\n"
    "                          fan0..fan2) from an input (\"k10temp-pci-00c3/temp1\"; empty:\n"
    "                          none) and store the choice; may be given more than once\n"
    "  --serve [SOCKET]        with --hardware (or --board): monitor without a front end\n"
    "                          (--ui console at most) and publish each cycle's readings,\n"
    "                          as --once --json prints them, on a Unix socket (default\n"
    "                          /run/kelvora/readings.sock; $XDG_RUNTIME_DIR/kelvora/ for\n"
    "                          another user than root)\n"
    "  --connect [SOCKET]      read the channels from such a service, as any user\n"
    "  --registry FILE         the registry file holding the settings\n"
    "  --metrics [ADDR:]PORT   while monitoring, serve GET /metrics to Prometheus there\n"
    "                          (ADDR 127.0.0.1 when only a port is given)\n"
    "  --textfile FILE         while monitoring, write the same metrics to FILE after every\n"
    "                          cycle (for node_exporter's textfile collector)\n"
    "  --alert-rules           print Prometheus alerting rules for those metrics and exit\n"
    "  --info [--json]         print what the Info page shows and exit\n"
    "  --once [--json]         take one reading cycle, print all sixteen channels and exit\n"
    "  --ui tray|console|none  front end (default: tray when $DISPLAY or $WAYLAND_DISPLAY\n"
    "                          is set, else console; none under --simulate)\n"
    "  --simulate SECONDS      run on the virtual clock for that long, then exit\n"
    "  --start-time \"YYYY-MM-DD HH:MM:SS\"\n"
    "                          local time at the start of a simulated run\n"
    "  --render DIR            draw the tray icon, tooltip, lamps and main window of a\n"
    "                          simulated run offscreen into DIR (after the first tick,\n"
    "                          or at the end of --simulate SECONDS)\n"
    "  --actions FILE          with --render: replay the user steps of a JSON file first\n"
    "  --plot LOG --output PNG [--size WxH]\n"
    "                          draw a history log as a graph (voltages, temperatures,\n"
    "                          fans over time) into a PNG picture, 1200x900 by default\n"
    "  --trace                 print timer events, actions, speaker changes and power requests\n"
    "  --help                  show this text\n"
    "  --version               show the program's version\n"
    "\n"
    "Every argument that does not begin with \"--\" belongs to the legacy command line:\n"
    "exactly \"-nosmbus\" keeps the program off the SMBus; anything else there is ignored.\n";

}  // namespace

int HelpCommand(const Options&) {
    // fputs takes the text literally, so a percent sign added to it needs no escaping as it would
    // with printf. Unlike puts it appends no newline, which is why the text ends with its own.
    std::fputs(kHelp, stdout);
    return 0;
}

}  // namespace kelvora
