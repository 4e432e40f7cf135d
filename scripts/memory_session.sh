#!/usr/bin/env bash
# Plays a long headless session and reports its peak memory: scripts/memory_session.sh [DAYS]
#   DAYS: how many days to play (default 100, at least 10).
# Builds the release preset, writes a scenario that starts a new game from the menu and then lives DAYS
# days, the days taking turns: a walk on the map with the inventory opened and closed and a night in the
# tent; a night in the farmhouse's bed; a dawn that the map's clock rises by itself. Every
# day's vitals are topped up so the farmer lives. The runner's peak resident memory (VmHWM) is read when
# it reports day 10 and when it reports the last day; the run fails when a check fails or the last figure
# is more than 5 % above day 10's.
set -euo pipefail
cd "$(dirname "$0")/.."
days=${1:-100}
if ! [[ $days =~ ^[0-9]+$ ]] || [ "$days" -lt 10 ]; then
	echo "usage: scripts/memory_session.sh [DAYS] (DAYS: 10 or more, default 100)" >&2
	exit 2
fi
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${BUILD_JOBS:-3}" --target sunfield content >/dev/null
app=$PWD/build/release/app/sunfield

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scenario=$work/session.scn
{
	echo "# A new game from the menu, then $days days."
	echo "start"
	echo "tap Canvas/Play"
	echo "frames 2"
	echo "tap Canvas/Language/English"
	echo "tap Canvas/Start"
	echo "frames 2"
	echo "expect scene Map"
	echo "expect int Day 0"
	for ((day = 1; day <= days; ++day)); do
		echo "# day $day"
		echo "set float CurHealth 100"
		echo "set float Curfood 80"
		echo "set float CurWater 80"
		echo "set float CurEnergy 90"
		case $((day % 3)) in
		1)
			# From the tent down to the field and back, a look in the bag, the night in the tent.
			echo "set float PosXMap 4.5"
			echo "set float PosYMap 26.2"
			echo "set int Hours 16"
			echo "set int Mins 0"
			echo "scene Map"
			echo "frames 3"
			echo "key down s"
			echo "wait 2.2"
			echo "key up s"
			echo "key down w"
			echo "wait 2.2"
			echo "key up w"
			echo "frames 3"
			echo "tap Canvas/Inventory/Open"
			echo "wait 0.5"
			echo "tap Canvas/Inventory/Screen/Panel/Close"
			echo "wait 0.3"
			echo "set field Clock hours 17"
			echo "set field Clock mins 59"
			echo "wait 0.7"
			echo 'tap "Canvas/Hud/Tent Sleep"'
			echo "wait 2.7"
			;;
		2)
			# A night at home in its bed.
			echo "set float PosXHouse 3.6"
			echo "set float PosYHouse -1.2"
			echo "set int Hours 22"
			echo "set int Mins 0"
			echo "scene House"
			echo "frames 3"
			echo "tap Canvas/Hud/Sleep"
			echo "wait 2.3"
			;;
		0)
			# Up all night on the map: at 05:59 the clock rises the day and the map reloads; a morning
			# passes at ten times speed.
			echo "scene Map"
			echo "set field Clock hours 5"
			echo "set field Clock mins 58"
			echo "wait 0.7"
			echo "frames 40"
			echo "timescale 10"
			echo "wait 3"
			echo "timescale 1"
			;;
		esac
		echo "expect int Day $day"
		echo "print int Day"
		# A moment for the memory to be read while the game still runs.
		if [ "$day" -eq 10 ] || [ "$day" -eq "$days" ]; then echo "wait 2"; fi
	done
} >"$scenario"

echo "playing $days days (release build, scenario $scenario)"
mkfifo "$work/out"
stdbuf -oL "$app" --scenario "$scenario" --save "$work/save.db" --content build/release/content \
	>"$work/out" 2>"$work/log" &
pid=$!
peak() { awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true; }
# The memory resident at that moment: a slow growth still under an early peak shows here.
now() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true; }
at10= atLast= now10= nowLast= summary=
while IFS= read -r line; do
	case $line in
	*": Day = $days")
		atLast=$(peak) nowLast=$(now)
		[ "$days" -eq 10 ] && at10=$atLast now10=$nowLast
		;;
	*": Day = 10") at10=$(peak) now10=$(now) ;;
	*passed,*failed) summary=$line ;;
	*": Day = "*) ;;
	*) echo "$line" ;;
	esac
done <"$work/out"
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ] || [ -z "$at10" ] || [ -z "$atLast" ]; then
	echo "the session did not play through (exit code $status${summary:+, $summary}); its log:" >&2
	tail -n 20 "$work/log" >&2
	exit 1
fi
growth=$(awk -v a="$at10" -v b="$atLast" 'BEGIN {printf "%.1f", (b - a) * 100 / a}')
echo "$summary"
echo "peak RSS at day 10: $at10 kB (resident then: $now10 kB)"
echo "peak RSS at day $days: $atLast kB ($growth % more; resident then: $nowLast kB)"
awk -v a="$at10" -v b="$atLast" 'BEGIN {exit !(b <= a * 1.05)}' || {
	echo "memory grew more than 5 % between day 10 and day $days" >&2
	exit 1
}
