"""Boots QEMU guests that run `kelvora --hardware` on QEMU's own PC models and judges
what they report on their serial consoles.

Each row of BOOTS is one guest: its QEMU arguments and the steps its init runs
(guest_init.sh). The expected values are worked out here from what the guest itself
reports (the processor's CPUID leaves, the PIIX4 function's configuration space) and
from the tables below, which are the program's documented rules for CPU names, nominal
voltages and the SMBus host field. Adding a check is a step in guest_init.sh, a
function in CHECKS under the step's name, and the step's name in a row of BOOTS.
"""

import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
import speaker_wav  # noqa: E402

GUESTS_AT_A_TIME = 3
BOOT_TIMEOUT_S = 100
# The features a 64-bit kernel and glibc need, added to the older models; the vendor,
# family, model and stepping stay the model's own.
LONG_MODE = "+lm,+sse,+sse2,+pae,+cx8,+cmov,+fxsr,+mmx,+pge,+msr,+pse,+syscall,+apic,+nx,xlevel=0x80000008"
QBOOT = "/usr/share/qemu/qboot.rom"


class Boot:
    def __init__(self, name, steps, cpu="qemu64", extra=(), timeout=BOOT_TIMEOUT_S):
        self.name, self.steps, self.cpu = name, steps, cpu
        self.extra, self.timeout = list(extra), timeout


def speaker_args(wav):
    # The speaker and a silent AdLib voice recorded into one WAV file.
    return ["-machine", "pc,accel=tcg,pcspk-audiodev=snd0", "-audiodev", f"wav,id=snd0,path={wav}",
            "-device", "adlib,audiodev=snd0"]


# The slowest first, so that it runs beside the others.
BOOTS = [
    Boot("speaker", ["speaker"], timeout=150),
    Boot("486", ["info"], cpu="486," + LONG_MODE),
    Boot("pentium", ["info"], cpu="pentium," + LONG_MODE),
    Boot("pentium2", ["info"], cpu="pentium2," + LONG_MODE),
    Boot("pentium3", ["info"], cpu="pentium3," + LONG_MODE),
    Boot("athlon", ["info", "nosmbus"], cpu="athlon," + LONG_MODE),
    Boot("kvm64", ["info"], cpu="kvm64"),
    Boot("core2duo", ["info"], cpu="core2duo"),
    Boot("skylake", ["info", "module", "held"], cpu="Skylake-Client"),
    Boot("qemu64", ["info", "serve"], cpu="qemu64"),
    Boot("phenom", ["info"], cpu="phenom"),
    Boot("qboot", ["info"], extra=["-bios", QBOOT]),
]

ANY = None
MICRO = "\u00b5"

# CPU names: (vendor, family, models or ANY, stepping test or ANY, name); the first row
# that matches wins, family 4 is "486-class" for every vendor, no row "Unknown".
CPU_NAMES = [
    ("GenuineIntel", 5, {4, 8}, ANY, "Pentium MMX"),
    ("GenuineIntel", 5, ANY, ANY, "Pentium "),
    ("GenuineIntel", 6, {0, 1}, ANY, "Pentium Pro"),
    ("GenuineIntel", 6, {3}, ANY, f"Pentium II .28{MICRO}"),
    ("GenuineIntel", 6, {5}, ANY, f"Pentium II .25{MICRO}"),
    ("GenuineIntel", 6, {6}, ANY, "Pentium II A"),
    ("GenuineIntel", 6, {7}, ANY, "Pentium III"),
    ("GenuineIntel", 6, {8}, ANY, "Pentium III E"),
    ("GenuineIntel", 6, {10}, ANY, "Pentium III E Xeon"),
    ("GenuineIntel", 6, ANY, ANY, "Pentium "),
    ("GenuineIntel", 7, ANY, ANY, "Itanium"),
    ("GenuineIntel", 15, ANY, ANY, "Pentium 4"),
    ("AuthenticAMD", 5, {0, 1, 2, 3}, ANY, "5k86"),
    ("AuthenticAMD", 5, {6}, ANY, f"K6 .30{MICRO}"),
    ("AuthenticAMD", 5, {7}, ANY, f"K6 .25{MICRO}"),
    ("AuthenticAMD", 5, {8}, lambda s: s < 8, "K6-2"),
    ("AuthenticAMD", 5, {8}, ANY, "K6-2 CXT"),
    ("AuthenticAMD", 5, {9}, ANY, "K6-III"),
    ("AuthenticAMD", 5, {13}, lambda s: s < 4, "K6-III+"),
    ("AuthenticAMD", 5, {13}, ANY, "K6-2+"),
    ("AuthenticAMD", 5, ANY, ANY, "K6"),
    ("AuthenticAMD", 6, {3}, ANY, "Duron"),
    ("AuthenticAMD", 6, {1}, ANY, f"Athlon .25{MICRO}"),
    ("AuthenticAMD", 6, {2}, ANY, f"Athlon .18{MICRO}"),
    ("AuthenticAMD", 6, {4}, ANY, "Athlon TBird"),
    ("AuthenticAMD", 6, {6}, ANY, "Athlon 4"),
    ("AuthenticAMD", 6, ANY, ANY, "Athlon "),
]

# Nominal core voltages: (vendor, family, models or ANY, stepping test or ANY, volts);
# no row 0.
CORE_VOLTS = [
    ("GenuineIntel", 5, {2, 7}, ANY, 3.3),
    ("GenuineIntel", 5, {4}, ANY, 2.8),
    ("GenuineIntel", 5, {8}, ANY, 2.0),
    ("GenuineIntel", 6, {0, 1}, ANY, 3.3),
    ("GenuineIntel", 6, {3}, ANY, 2.8),
    ("GenuineIntel", 6, {5, 6, 7}, ANY, 2.0),
    ("GenuineIntel", 6, set(range(8, 16)), lambda s: s >= 10, 1.75),
    ("GenuineIntel", 6, set(range(8, 16)), lambda s: s == 6, 1.7),
    ("GenuineIntel", 6, set(range(8, 16)), ANY, 1.65),
    ("GenuineIntel", 7, ANY, ANY, 1.5),
    ("GenuineIntel", 15, ANY, ANY, 1.7),
    ("AuthenticAMD", 5, {0, 1, 2, 3}, ANY, 3.52),
    ("AuthenticAMD", 5, {6}, ANY, 2.9),
    ("AuthenticAMD", 5, {7, 8}, ANY, 2.2),
    ("AuthenticAMD", 5, {9}, ANY, 2.4),
    ("AuthenticAMD", 5, {13}, ANY, 2.0),
    ("AuthenticAMD", 6, {1}, ANY, 1.6),
    ("AuthenticAMD", 6, {3}, ANY, 1.5),
    ("AuthenticAMD", 6, {4}, ANY, 1.7),
    ("AuthenticAMD", 6, ANY, ANY, 1.8),
]
# The vendors whose rows the tables above leave out: a guest reporting one is not judged.
UNTABLED_VENDORS = {"CyrixInstead", "CentaurHauls", "RiseRiseRise"}

# The PIIX4's power-management function and its SMBus host field.
PIIX4_ID = (0x8086, 0x7113)
PIIX4_NAMES = {False: "Intel 82371AB", True: "Intel 82371EB"}  # by revision & 0xF > 1
DISABLED_BASE = 0xFFF8
# QEMU's pc machine puts an SPD EEPROM for each of its eight memory slots on the SMBus.
SPD_ADDRESSES = range(0x50, 0x58)

# The board formulas a temperature channel can take, by source code: (raw input,
# factor, addend). Without a chip every raw input reads 0.
BOARD_FORMULAS = {0xF1: (1, 0.627, -1.88)}  # "Tekram": raw input 1 x 0.627 - 1.88
# The channel that the warm board's registry (warm.reg) heats.
WARM_CHANNEL = 1
WARM_REGISTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "warm.reg")

# The speaker: the timer's input clock, the tone, the on and off times of the blink.
PIT_HZ, TONE_HZ, BEEP_S, MONITOR_S = 1193182, 1000, 0.2, 5.0
# The recording's times follow the guest's timers: the typical on and off time (the
# median) is held closely, each single one loosely (a missed or doubled toggle is 0.2 s
# off), so that a busy host does not fail the test.
MEDIAN_TOLERANCE_S, EACH_TOLERANCE_S = 0.02, 0.08


def lookup(rows, vendor, family, model, stepping, otherwise):
    for v, f, models, step_test, value in rows:
        if (v == vendor and f == family and (models is ANY or model in models)
                and (step_test is ANY or step_test(stepping))):
            return value
    return otherwise


def expected_cpu(vendor, signature):
    family, model, stepping = (signature >> 8) & 0xF, (signature >> 4) & 0xF, signature & 0xF
    if family == 4:
        name = "486-class"
    else:
        name = lookup(CPU_NAMES, vendor, family, model, stepping, "Unknown")
    volts = lookup(CORE_VOLTS, vendor, family, model, stepping, 0.0)
    return f"{vendor} {name}", f"Family {family} Model {model} Stepping {stepping}, {volts:.2f}V"


def expected_smbus(config):
    """The SMBus field for the PIIX4 function's configuration bytes."""
    if (dword(config, 0) & 0xFFFF, dword(config, 0) >> 16) != PIIX4_ID:
        return "None"
    name = PIIX4_NAMES[(config[0x08] & 0xF) > 1]
    enabled = (config[0x04] & 1) == 1 and (config[0xD2] & 1) == 1
    if not enabled:
        return f"{name} port {DISABLED_BASE:X}h (disabled)"
    return f"{name} port {dword(config, 0x90) & 0xFFF0:X}h "


def expected_info_text(name, details, smbus):
    return ("CPU information\n"
            f"  Name     {name}\n"
            f"  Details  {details}\n"
            "System information\n"
            f"  SMBus    {smbus}\n"
            "  Sensors  None\n")


def dword(data, offset):
    return int.from_bytes(bytes(data[offset:offset + 4]), "little")


def hex_bytes(text):
    return [int(x, 16) for x in text.split()]


def cpuid_leaves(text):
    """Vendor and signature from the two leaves' dwords (EAX EBX ECX EDX each)."""
    words = [int(x, 16) for x in text.split()]
    vendor = b"".join(w.to_bytes(4, "little") for w in (words[1], words[3], words[2]))
    return vendor.decode("latin-1"), words[4]


def kernel_view(signature):
    """Family and model as Linux shows them in /proc/cpuinfo (extended fields added)."""
    family = (signature >> 8) & 0xF
    model = (signature >> 4) & 0xF
    if family == 0xF:
        family += (signature >> 20) & 0xFF
    if family >= 6:
        model += ((signature >> 16) & 0xF) << 4
    return family, model, signature & 0xF


class Judge:
    def __init__(self, boot, blocks):
        self.boot, self.blocks, self.failures = boot, blocks, []

    def fail(self, what):
        self.failures.append(f"{self.boot.name}: {what}")

    def same(self, what, got, want):
        if got != want:
            self.fail(f"{what}: got {got!r}, expected {want!r}")

    def block(self, name):
        if name not in self.blocks:
            self.fail(f"the guest reported no {name}")
            return ""
        return self.blocks[name]

    def json_block(self, name):
        text = self.block(name)
        try:
            return json.loads(text)
        except ValueError:
            self.fail(f"{name} is not JSON: {text[:200]!r}")
            return {}

    def guest_cpu(self):
        return cpuid_leaves(self.block("cpuid"))

    def guest_config(self):
        return hex_bytes(self.block("pci_config"))


def check_info(j):
    vendor, signature = j.guest_cpu()
    cpuinfo = dict(re.findall(r"^([a-z_ ]+?)\s*:\s*(\S+)$", j.block("cpuinfo"), re.M))
    family, model, stepping = kernel_view(signature)
    j.same("the kernel's processor", (cpuinfo.get("vendor_id"), cpuinfo.get("cpu family"),
                                      cpuinfo.get("model"), cpuinfo.get("stepping")),
           (vendor, str(family), str(model), str(stepping)))
    if vendor in UNTABLED_VENDORS:
        j.fail(f"no expectation for vendor {vendor}")
        return
    name, details = expected_cpu(vendor, signature)
    config = j.guest_config()
    smbus = expected_smbus(config)
    info = j.json_block("info_json")
    j.same("--info --json name", info.get("name"), name)
    j.same("--info --json details", info.get("details"), details)
    j.same("--info --json smbus", info.get("smbus"), smbus)
    j.same("--info --json sensors", info.get("sensors"), "None")
    detected = info.get("detected", {})
    j.same("detected chip, LM75 and MAX1617 sensors",
           (detected.get("chip_id"), detected.get("lm75_mask"), detected.get("max1617_mask")),
           (0, 0, 0))
    j.same("--info", j.block("info_text"), expected_info_text(name, details, smbus))
    for run in ("info_json", "info_text"):
        j.same(f"{run}'s messages", j.block(f"{run}.stderr"), "")
    j.same("the PIIX4 function's configuration after the runs", hex_bytes(j.block("pci_config_after")),
           config)
    j.summary += f"{vendor} {signature:#06x}: {name!r} / {details!r}; SMBus {smbus!r}"


def check_nosmbus(j):
    name, details = expected_cpu(*j.guest_cpu())
    j.same("--info -nosmbus", j.block("nosmbus_text"), expected_info_text(name, details, "None"))


def i2cdetect_addresses(table):
    """The addresses an i2cdetect table shows as answering: rows "50:", cells 3 wide."""
    found = []
    for line in table.splitlines():
        if re.match(r"^[0-7]0:", line):
            for column in range(16):
                cell = line[4 + 3 * column:6 + 3 * column]
                if re.fullmatch(r"[0-9a-f]{2}|UU", cell):
                    found.append(int(line[:2], 16) + column)
    return found


def check_module(j):
    base = dword(j.guest_config(), 0x90) & 0xFFF0
    ranges = re.findall(r"^\s*([0-9a-f]+)-([0-9a-f]+) : piix4_smbus$", j.block("ioports"), re.M)
    j.same("/proc/ioports' piix4_smbus ranges start at", [int(a, 16) for a, _ in ranges], [base])
    j.same("the driver bound to 00:01.3", j.block("piix4_driver").strip(), "piix4_smbus")
    # The EEPROMs answer on the bus where the program found no sensor.
    answering = i2cdetect_addresses(j.block("i2c_bus"))
    j.same("the SMBus addresses that answer", answering, list(SPD_ADDRESSES))
    j.summary += f"; the SMBus driver holds {base:#x}, answering: {' '.join(f'{a:02x}' for a in answering)}"


def check_held(j):
    config = j.guest_config()
    base = dword(config, 0x90) & 0xFFF0
    where = f"the SMBus host at {base:#06x}-{base + 7:#06x}"
    hwmon = "--hwmon reads the kernel's sensors, " if j.block("hwmon_class").strip() else ""
    runs = {
        "held_json": ("None", False,
                      f"kelvora: not using {where}: the kernel's driver piix4_smbus holds it; "
                      f"{hwmon}--force-ports uses it anyway\n"),
        "forced_json": (expected_smbus(config), True,
                        f"kelvora: using {where} although the kernel's driver piix4_smbus holds it "
                        "(--force-ports)\n"),
    }
    for run, (smbus, used, line) in runs.items():
        info = j.json_block(run)
        j.same(f"{run} smbus", info.get("smbus"), smbus)
        j.same(f"{run} sensors", info.get("sensors"), "None")
        j.same(f"{run} kernel_held", info.get("detected", {}).get("kernel_held"),
               [{"device": "SMBus host", "first": base, "last": base + 7, "driver": "piix4_smbus",
                 "known": True, "used": used}])
        j.same(f"{run}'s messages", j.block(f"{run}.stderr"), line)
    j.summary += "; left to piix4_smbus, then forced"


def temperatures(report):
    return [(t.get("channel"), t.get("celsius")) for t in report.get("temperatures", [])]


def registry_dwords(path):
    return {name: int(value, 16) for name, value in
            re.findall(r'^"(\w+)"=dword:([0-9a-fA-F]{8})$', open(path).read(), re.M)}


def warm_temperature():
    """The warm channel's reading without a chip: its board formula and its offset."""
    values = registry_dwords(WARM_REGISTRY)
    _, factor, addend = BOARD_FORMULAS[values[f"TempSensor{WARM_CHANNEL}"]]
    offset = values[f"TempOffset{WARM_CHANNEL}"]
    return 0 * factor + addend + (offset - (1 << 32) if offset >= 1 << 31 else offset)


def check_serve(j):
    own = j.json_block("own_once")
    client = j.json_block("client_once")
    warm = dict(temperatures(own)).get(WARM_CHANNEL)
    want = warm_temperature()
    if warm is None or abs(warm - want) > 1e-9:
        j.fail(f"the service's board's channel {WARM_CHANNEL} reads {warm!r}, expected {want}")
    j.same("the client's temperatures", temperatures(client), temperatures(own))
    j.same("the client's user", j.block("client_id").strip(), "1000")
    caps = dict(re.findall(r"^(Cap\w+):\s*([0-9a-f]+)$", j.block("service_caps"), re.M))
    rawio = 1 << 17  # CAP_SYS_RAWIO
    for field in ("CapPrm", "CapEff", "CapBnd", "CapAmb"):
        if field not in caps:
            j.fail(f"the service's status has no {field}")
        elif int(caps[field], 16) & ~rawio:
            j.fail(f"the service holds {field} {caps[field]}, more than CAP_SYS_RAWIO")
    j.summary += f"; service and client read channel {WARM_CHANNEL} at {warm}; caps {caps}"


def check_speaker(j):
    j.block("speaker_run")
    sound = speaker_wav.analyse(j.wav)
    if sound["tones"] < 3:
        j.fail(f"the recording holds {sound['tones']} tones")
        return
    divisor = PIT_HZ // TONE_HZ
    tone = PIT_HZ / divisor
    # Nearer this divisor's tone than its neighbours': half the step to the next divisor.
    step = PIT_HZ / divisor - PIT_HZ / (divisor + 1)
    if sound["frequency"] is None or abs(sound["frequency"] - tone) > step / 2:
        j.fail(f"the tone is {sound['frequency']} Hz, expected {tone:.3f} Hz (divisor {divisor})")
    on, off = sound["on"][:-1], sound["off"]  # the last tone may be cut by the end of the run
    for what, times in (("on", on), ("off", off)):
        if abs(statistics.median(times) - BEEP_S) > MEDIAN_TOLERANCE_S:
            j.fail(f"the median {what} time is {statistics.median(times):.3f} s, not {BEEP_S} s")
        wrong = [round(t, 3) for t in times if abs(t - BEEP_S) > EACH_TOLERANCE_S]
        if wrong:
            j.fail(f"{what} times {wrong} s are not {BEEP_S} s")
    # Silent through the first warning cycle; beeping from the tick after the second.
    if not MONITOR_S - MEDIAN_TOLERANCE_S <= sound["lead_in"] <= 2 * MONITOR_S - MEDIAN_TOLERANCE_S:
        j.fail(f"the first tone comes {sound['lead_in']:.3f} s after the start, expected one cycle")
    if sound["trailing"] < 0.5:
        j.fail(f"the speaker sounds until {sound['trailing']:.3f} s before the end: not off at exit")
    j.summary = (f"{sound['tones']} tones at {sound['frequency']:.3f} Hz, on {min(on):.3f}-{max(on):.3f} s, "
                 f"off {min(off):.3f}-{max(off):.3f} s, first after {sound['lead_in']:.3f} s")


CHECKS = {"info": check_info, "nosmbus": check_nosmbus, "module": check_module, "serve": check_serve,
          "speaker": check_speaker, "held": check_held}

# Searched, not matched: the firmware's terminal codes may precede the first one.
MARKER = re.compile(r"==== (BEGIN|END) (\S+)(?: rc=(\d+))?$")


def read_blocks(log, failures, name):
    """The guest's blocks by name; a block whose command failed is told."""
    blocks, current, lines = {}, None, []
    for line in log.replace("\r", "").split("\n"):
        m = MARKER.search(line)
        if m and m.group(1) == "BEGIN":
            current, lines = m.group(2), []
        elif m and current == m.group(2):
            blocks[current] = "".join(x + "\n" for x in lines)
            if m.group(3) != "0":
                failures.append(f"{name}: {current} ended with exit code {m.group(3)}:\n{blocks[current]}")
            current = None
        elif current is not None:
            lines.append(line)
    return blocks


def run_boot(boot, args):
    log = os.path.join(args.work, f"{boot.name}.log")
    wav = os.path.join(args.work, f"{boot.name}.wav")
    machine = speaker_args(wav) if "speaker" in boot.steps else ["-machine", "pc,accel=tcg"]
    command = ["timeout", str(boot.timeout), "qemu-system-x86_64", *machine, "-nographic", "-no-reboot",
               "-nic", "none", "-m", "256", "-cpu", boot.cpu, "-monitor", "none", "-serial", f"file:{log}",
               "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04", "-kernel", args.kernel,
               "-initrd", args.initramfs, *boot.extra, "-append",
               "console=ttyS0,115200 quiet loglevel=1 panic=-1 kelvora.steps=" + ",".join(boot.steps)]
    started = time.monotonic()
    result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    seconds = time.monotonic() - started
    failures = []
    # isa-debug-exit ends QEMU with (verdict << 1) | 1: 1 is a guest whose steps all ran.
    if result.returncode != 1:
        why = {124: "timed out", 3: "the guest's verdict is a failure"}.get(result.returncode, "")
        failures.append(f"{boot.name}: QEMU ended with exit code {result.returncode} {why}\n{result.stderr}")
    text = open(log, encoding="utf-8", errors="replace").read() if os.path.exists(log) else ""
    judge = Judge(boot, read_blocks(text, failures, boot.name))
    judge.wav, judge.summary = wav, ""
    for step in boot.steps:
        CHECKS[step](judge)
    return boot, seconds, failures + judge.failures, judge.summary


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kernel", required=True)
    parser.add_argument("--initramfs", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--only", help="comma-separated boot names")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    boots = [b for b in BOOTS if not args.only or b.name in args.only.split(",")]
    started, failures = time.monotonic(), []
    with concurrent.futures.ThreadPoolExecutor(GUESTS_AT_A_TIME) as pool:
        for boot, seconds, boot_failures, summary in pool.map(lambda b: run_boot(b, args), boots):
            print(f"{'FAIL' if boot_failures else 'ok  '} {boot.name:9} {seconds:5.1f} s  {summary}")
            failures += boot_failures
    print(f"{len(boots)} guests in {time.monotonic() - started:.1f} s; logs in {args.work}")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
