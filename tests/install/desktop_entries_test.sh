#!/usr/bin/env bash
# The menu entry and the autostart entry pass desktop-file-validate, start the tray on
# the kernel's sensors, sit in the System/Monitor menu, and the autostart entry is one
# the user can switch off. Without desktop-file-validate the test is skipped (77),
# but fails in CI (CI=true).
# Usage: desktop_entries_test.sh MENU_ENTRY AUTOSTART_ENTRY
set -uo pipefail
menu="$1"
autostart="$2"
if ! command -v desktop-file-validate >/dev/null; then
    echo "desktop-file-validate is not installed (desktop-file-utils)" >&2
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
# key FILE KEY: the value of KEY in the [Desktop Entry] group.
key() {
    awk -F= -v k="$2" '/^\[/ { group = $0 } group == "[Desktop Entry]" && $1 == k { sub(/^[^=]*=/, ""); print; exit }' "$1"
}
for entry in "$menu" "$autostart"; do
    out="$(desktop-file-validate "$entry" 2>&1)" || fail "$entry does not validate: $out"
    # desktop-file-validate exits 0 on hints and warnings too: none is accepted.
    [ -z "$out" ] || fail "$entry: $out"
    [ "$(key "$entry" Exec)" = "kelvora --hwmon" ] || fail "$entry: Exec is '$(key "$entry" Exec)'"
    [ "$(key "$entry" Categories)" = "System;Monitor;" ] ||
        fail "$entry: Categories is '$(key "$entry" Categories)'"
    [ "$(key "$entry" Icon)" = kelvora ] || fail "$entry: Icon is '$(key "$entry" Icon)'"
done
# The autostart entry is on until the user's own copy says Hidden=true (or GNOME's
# X-GNOME-Autostart-enabled=false); it stays out of the menu, where the other is.
[ "$(key "$autostart" X-GNOME-Autostart-enabled)" = true ] || fail "$autostart: not enabled"
[ -z "$(key "$autostart" Hidden)" ] || fail "$autostart: Hidden is set"
[ "$(key "$autostart" NoDisplay)" = true ] || fail "$autostart: shown in the menu"
[ -z "$(key "$menu" NoDisplay)" ] || fail "$menu: kept out of the menu"
# A user's switched-off copy is itself a valid entry.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
{ cat "$autostart"; echo "Hidden=true"; } >"$work/kelvora.desktop"
desktop-file-validate "$work/kelvora.desktop" || fail "the switched-off copy does not validate"
exit $failed
