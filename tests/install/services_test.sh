#!/usr/bin/env bash
# Both services pass `systemd-analyze verify` (the program at ExecStart, the manual
# page of Documentation= found through MANPATH), and `systemd-analyze security`
# rates kelvora.service below 2.0 and kelvora-ports.service below 2.5. The service
# that reads the ports holds CAP_SYS_RAWIO and nothing else; the other none.
# Usage: services_test.sh UNIT_DIR MAN_DIR
set -uo pipefail
units="$1"
export MANPATH="$2"
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
cd "$units" || exit 1
for unit in kelvora.service kelvora-ports.service; do
    out="$(systemd-analyze verify "./$unit" 2>&1)" || fail "$unit does not verify: $out"
    [ -z "$out" ] || fail "$unit: $out"
done
# exposure UNIT: the overall exposure level, as "1.1".
exposure() {
    systemd-analyze security --offline=yes --no-pager "./$1" 2>/dev/null |
        sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p'
}
check_below() {
    local level
    level="$(exposure "$1")"
    echo "$1: exposure $level"
    [ -n "$level" ] || { fail "$1: no exposure level"; return; }
    awk -v a="$level" -v b="$2" 'BEGIN { exit !(a < b) }' || fail "$1: exposure $level, not below $2"
}
check_below kelvora.service 2.0
check_below kelvora-ports.service 2.5
grep -qx 'CapabilityBoundingSet=' kelvora.service || fail "kelvora.service keeps capabilities"
grep -qx 'CapabilityBoundingSet=CAP_SYS_RAWIO' kelvora-ports.service ||
    fail "kelvora-ports.service: bounding set is not CAP_SYS_RAWIO alone"
grep -qx 'RuntimeDirectory=kelvora' kelvora-ports.service || fail "kelvora-ports.service: no /run/kelvora"
exit $failed
