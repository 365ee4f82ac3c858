#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh, checks it with lintian (an error
# fails the test; the warnings are printed), unpacks it into a temporary root with
# dpkg-deb -x, and runs the unpacked program: --version, --once --json on the demo
# board, --list-boards against the board files, a board file of share/kelvora/boards,
# and --render through the unpacked kelvora-qt. Then both unpacked services verify.
# Usage: package_test.sh SOURCE_DIR
set -uo pipefail
source_dir="$1"
cd "$source_dir" || exit 1
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
for tool in lintian dpkg-deb systemd-analyze; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
deb="$(scripts/package.sh)" || { echo "FAIL: scripts/package.sh" >&2; exit 1; }
[ "$deb" = build/package/kelvora_1.30_amd64.deb ] || fail "the package is '$deb'"
[ -f "$deb" ] || exit 1

# lintian: E: lines fail, W: and the rest are told.
report="$(lintian --tag-display-limit 0 --fail-on error "$deb" 2>&1)"
status=$?
echo "lintian:"
echo "${report:-  (nothing)}"
if [ $status -ne 0 ] || grep -q '^E: ' <<<"$report"; then
    fail "lintian reports errors (exit code $status)"
fi

# The control file: the shared C++ runtime (no static one in the package) and the
# libraries dpkg-shlibdeps found.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libc6 libstdc++6 libsensors5 libqt6widgets6 libcap2; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib"
done

root="$(mktemp -d)"
work="$(mktemp -d)"
trap 'rm -rf "$root" "$work"' EXIT
dpkg-deb -x "$deb" "$root" || exit 1
for file in usr/bin/kelvora usr/libexec/kelvora/kelvora-qt usr/libexec/kelvora/kelvora-metrics-http.so \
    usr/share/man/man1/kelvora.1.gz \
    usr/share/applications/kelvora.desktop etc/xdg/autostart/kelvora.desktop \
    usr/share/icons/hicolor/16x16/apps/kelvora.png usr/share/icons/hicolor/256x256/apps/kelvora.png \
    usr/lib/systemd/system/kelvora.service usr/lib/systemd/system/kelvora-ports.service \
    usr/share/doc/kelvora/copyright usr/share/doc/kelvora/README.md; do
    [ -f "$root/$file" ] || fail "the package has no /$file"
done
ldd "$root/usr/bin/kelvora" | grep -q 'libstdc++' || fail "kelvora does not link the shared C++ runtime"

program="$root/usr/bin/kelvora"
export HOME="$work" XDG_RUNTIME_DIR="$work" KELVORA_REGISTRY="$work/r.reg" KELVORA_LOCK_DIR="$work"
cd "$work" || exit 1
version="$("$program" --version)" || fail "--version failed"
[ "$version" = "Kelvora 1.30" ] || fail "--version says '$version'"
once="$("$program" --board demo --once --json)" || fail "--once --json failed"
python3 - "$once" <<'PY' || fail "--once --json is not the demo board's sixteen channels"
import json, sys
reading = json.loads(sys.argv[1])
assert reading["chip"]["name"] == "W83782D", reading["chip"]
assert len(reading["voltages"]) == 9 and len(reading["temperatures"]) == 4 and len(reading["fans"]) == 3
PY
listed="$("$program" --list-boards | awk '{ print $1 }' | sort)"
files="$(cd "$root/usr/share/kelvora/boards" && ls *.json | sed 's/\.json$//' | sort)"
[ -n "$listed" ] && [ "$listed" = "$files" ] ||
    fail "--list-boards ($(echo $listed)) is not the board files ($(echo $files))"
"$program" --board "$root/usr/share/kelvora/boards/alarm-demo.json" --once >/dev/null ||
    fail "the installed board file does not load"
QT_QPA_PLATFORM=offscreen "$program" --board demo --render pictures >/dev/null 2>&1 ||
    fail "--render through the unpacked kelvora-qt failed"
[ -f pictures/main-window.png ] || fail "--render drew no main window"
man -l "$root/usr/share/man/man1/kelvora.1.gz" >/dev/null 2>&1 || fail "the manual page does not format"

# The services as installed, their program's path inside the unpacked root.
mkdir -p "$work/units"
for unit in kelvora.service kelvora-ports.service; do
    grep -q '^ExecStart=/usr/bin/kelvora ' "$root/usr/lib/systemd/system/$unit" ||
        fail "$unit does not start /usr/bin/kelvora"
    sed "s|^ExecStart=/usr/bin/kelvora|ExecStart=$program|" "$root/usr/lib/systemd/system/$unit" \
        >"$work/units/$unit"
done
"$source_dir/tests/install/services_test.sh" "$work/units" "$root/usr/share/man" ||
    fail "the installed services do not verify"
exit $failed
