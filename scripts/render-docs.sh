#!/usr/bin/env bash
# Draws the pictures the README shows, with --render and --actions, into docs/:
# the main window of the demo board opened by a left click on the tray icon
# (main-window.png), its tray icon eight times as large (tray-icon-x8.png), and the
# icon of the alarm demo during its warning, blinking red (tray-icon-warning-x8.png),
# the eight pages of the demo board's property sheet (sheet-1.png to sheet-8.png), and
# the graph of a simulated day's history log of the demo board (history-graph.png).
# The runs use registry files of their own, so no one's settings change.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
kelvora_ensure_packages || exit 1
kelvora_build default kelvora >&2
kelvora_build default kelvora-qt >&2
program="$PWD/build/default/kelvora"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"  # the runs write their logs into the working directory
printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"TempUnits"=hex:43\n' >celsius.reg
cp celsius.reg alarm.reg
cp celsius.reg sheet.reg
echo '[{"tray": "left-click"}]' >open.json
"$program" --registry celsius.reg --render demo --actions open.json --simulate 6
# Every page shown once, the first in front at the end.
echo '[{"command": 40022}, {"page": 2}, {"page": 3}, {"page": 4}, {"page": 5},
       {"page": 6}, {"page": 7}, {"page": 8}, {"page": 1}]' >sheet.json
"$program" --registry sheet.reg --render sheet --actions sheet.json
# The alarm demo's warning lasts from its second cycle (5 s); at 7 s the icon is in
# its red phase of the blink.
"$program" --board alarm-demo --registry alarm.reg --render alarm --simulate 7
# A day of the demo board with a history record every minute, drawn by --plot.
mkdir day
cp celsius.reg day/day.reg
printf '"Log1"=dword:00000001\n"LogInterval"=dword:00000001\n"LogIntervalSec"=dword:00000000\n' >>day/day.reg
(cd day && "$program" --registry day.reg --simulate 86400 &&
    "$program" --plot KelvoraHistoryLog.txt --output history-graph.png)
cd - >/dev/null
cp "$work/demo/main-window.png" docs/main-window.png
cp "$work/demo/tray-icon-x8.png" docs/tray-icon-x8.png
cp "$work/alarm/tray-icon-x8.png" docs/tray-icon-warning-x8.png
for n in 1 2 3 4 5 6 7 8; do
    cp "$work/sheet/sheet-$n.png" "docs/sheet-$n.png"
done
cp "$work/day/history-graph.png" docs/history-graph.png
echo "docs/main-window.png, docs/tray-icon-x8.png, docs/tray-icon-warning-x8.png," \
    "docs/sheet-1.png to docs/sheet-8.png and docs/history-graph.png drawn" >&2
