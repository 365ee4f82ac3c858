#!/bin/busybox sh
# The init of the QEMU guest: mounts the kernel's file systems, runs the steps the kernel
# command line names (kelvora.steps=info,nosmbus,...) and writes each one's output to the
# serial console between the lines "==== BEGIN NAME" and "==== END NAME rc=CODE", then
# passes its verdict back through QEMU's isa-debug-exit device at port 0xF4 (0: every
# step ran). The host side (qemu_test.py) reads the blocks and judges them.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir -p /tmp /run /home/user
mount -t tmpfs tmpfs /tmp
mount -t tmpfs tmpfs /run
mkdir -p /run/lock /var/lib/kelvora
chown user:user /home/user
dmesg -n 1
cd /tmp || exit 1

PIIX4_PM=/sys/bus/pci/devices/0000:00:01.3
failures=0

# show NAME FILE CODE: the file between the markers, its last line ended.
show() {
    echo "==== BEGIN $1"
    cat "$2"
    [ -z "$(tail -c 1 "$2")" ] || echo
    echo "==== END $1 rc=$3"
}

# block NAME COMMAND...: the command's output, standard error included, as block NAME.
block() {
    name="$1"
    shift
    "$@" >/tmp/block.out 2>&1
    rc=$?
    show "$name" /tmp/block.out $rc
    return $rc
}

# apart NAME COMMAND...: the command's standard output as block NAME, its standard
# error as block NAME.stderr (for output that is parsed, and messages that are judged).
apart() {
    name="$1"
    shift
    "$@" >/tmp/block.out 2>/tmp/block.err
    rc=$?
    show "$name" /tmp/block.out $rc
    show "$name.stderr" /tmp/block.err 0
    return $rc
}

# must NAME COMMAND...: a block whose command must succeed for the guest to pass;
# must_apart the same for apart.
must() {
    block "$@" || failures=$((failures + 1))
}
must_apart() {
    apart "$@" || failures=$((failures + 1))
}

# port_write PORT VALUE: one byte to an I/O port, through /dev/port.
port_write() {
    printf "\\$(printf %o "$2")" | dd of=/dev/port bs=1 seek=$(($1)) 2>/dev/null
}

# run_for SECONDS COMMAND...: runs the command that long, then ends it with SIGINT (it
# must still be running) and gives its exit code.
run_for() {
    seconds="$1"
    shift
    "$@" &
    child=$!
    sleep "$seconds"
    kill -INT "$child" || return 125
    wait "$child"
}

# The first 32 bytes of the cpuid device: leaf 0 (vendor) and leaf 1 (signature), as
# the processor answers them, in dwords EAX EBX ECX EDX.
cpuid_leaves() {
    dd if=/dev/cpu/0/cpuid bs=32 count=1 2>/dev/null | od -A n -t x4 -v
}

step_info() {
    insmod /modules/cpuid.ko
    must cpuid cpuid_leaves
    must cpuinfo grep -E '^(vendor_id|cpu family|model|stepping)[[:space:]]*:' /proc/cpuinfo
    must pci_config od -A n -t x1 -v -N 256 "$PIIX4_PM/config"
    must_apart info_json kelvora --hardware --info --json
    must_apart info_text kelvora --hardware --info
    # Nothing of the function's configuration changed: a disabled host stays disabled.
    must pci_config_after od -A n -t x1 -v -N 256 "$PIIX4_PM/config"
}

step_nosmbus() {
    must nosmbus_text kelvora --hardware --info -nosmbus
}

# The registry of the speaker and service runs, copied: a first start adds its defaults.
fresh_registry() {
    cp /kelvora/warm.reg "$1"
}

# Monitors for 20 s while QEMU records the speaker. QEMU's recording holds only the
# times a sound device plays, so a write to the AdLib card (port 0x220, its address
# register) first keeps its silent voice playing: the speaker's pauses are recorded too.
step_speaker() {
    fresh_registry /tmp/speaker.reg
    port_write 0x220 0
    must speaker_run run_for 20 kelvora --hardware --ui none --registry /tmp/speaker.reg
}

# The service's status lines naming capabilities, once it serves.
service_caps() {
    grep '^Cap' "/proc/$1/status"
}

wait_for_socket() {
    for _ in $(seq 1 100); do
        [ -S "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

# The client's reading, as the ordinary user, once the service has taken its first one
# (the socket is there before the service's start-up has read anything).
# The refusals before it are told on stderr, with how many there were.
as_user_once_served() {
    for try in $(seq 1 60); do
        if su -s /bin/sh user -c \
            'HOME=/home/user kelvora --connect /run/kelvora/readings.sock --once --json' \
            2>/tmp/client.err; then
            echo "answered at try $try" >&2
            return 0
        fi
        cat /tmp/client.err >&2
        sleep 0.5
    done
    return 1
}

step_serve() {
    fresh_registry /tmp/once.reg
    must_apart own_once kelvora --hardware --once --json --registry /tmp/once.reg
    fresh_registry /tmp/serve.reg
    kelvora --hardware --serve /run/kelvora/readings.sock --registry /tmp/serve.reg \
        >/tmp/serve.log 2>&1 &
    pid=$!
    must socket wait_for_socket /run/kelvora/readings.sock
    must_apart client_once as_user_once_served
    must client_id su -s /bin/sh user -c 'id -u'
    must service_caps service_caps "$pid"
    kill -TERM "$pid"
    wait "$pid"
    block serve_log cat /tmp/serve.log
}

# The kernel's own SMBus driver on the PIIX4: the ports it takes and the device it binds.
bound_driver() {
    basename "$(readlink "$PIIX4_PM/driver")"
}

step_module() {
    must insmod_piix4 insmod /modules/i2c-piix4.ko
    must ioports cat /proc/ioports
    must piix4_driver bound_driver
    # What answers on the bus that the program scanned: QEMU's SPD EEPROMs.
    insmod /modules/i2c-dev.ko
    must i2c_bus i2cdetect -y -r 0
}

# After step_module: the program with the kernel's driver on the host. It leaves the
# host alone (and says so) unless told --force-ports.
step_held() {
    must hwmon_class sh -c 'ls /sys/class/hwmon 2>/dev/null; true'
    must_apart held_json kelvora --hardware --info --json
    must_apart forced_json kelvora --hardware --info --json --force-ports
}

steps="$(sed -n 's/.*kelvora\.steps=\([^ ]*\).*/\1/p' /proc/cmdline)"
for step in $(echo "$steps" | tr ',' ' '); do
    "step_$step"
done
echo "==== DONE failures=$failures"
# Let the serial line drain before QEMU ends on the verdict.
sleep 1
port_write 0xF4 $((failures > 0 ? 1 : 0))
poweroff -f
