#!/usr/bin/env bash
# The real game in a window under Xvfb (software GL): how long from launch until the start menu is shown,
# and the peak resident memory once it has been clicked through to the Map. Prints min/median/max of RUNS
# launches. Targets: the start menu within 150 ms, the peak on the Map at most 120 MB.
# usage: window_startup.sh SUNFIELD CONTENT_DIR SOURCE_DIR [RUNS]
set -euo pipefail

sunfield=$1
content=$2
source=$3
runs=${4:-7}

if [ "${WINDOW_BENCH_INSIDE:-}" != 1 ]; then
	for tool in xvfb-run xdotool python3; do
		command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
	done
	WINDOW_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" bash "$0" "$@"
fi

work=$(mktemp -d /tmp/sunfield-window-bench-XXXXXX)
game=
cleanup() {
	if [ -n "$game" ] && kill -0 "$game" 2>/dev/null; then
		kill -KILL "$game" 2>/dev/null || true
	fi
	rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits for a line of the game's output; prints the milliseconds since `since` when it came.
wait_for_line() {
	local line=$1 since=$2
	for _ in $(seq 6000); do
		if grep -q "$line" "$work/game.log" 2>/dev/null; then
			echo $(($(now_ms) - since))
			return 0
		fi
		kill -0 "$game" 2>/dev/null || { echo "the game ended before \"$line\"" >&2; cat "$work/game.log" >&2; exit 1; }
		sleep 0.005
	done
	echo "no \"$line\" within 30 s" >&2
	exit 1
}

click() {
	read -r x y < <(python3 "$source/tests/platform/ui_centre.py" "$content/scenes/$1.json" "$2")
	xdotool mousemove --sync "$x" "$y" click 1
}

# Peak resident set of the game process, MB.
peak_mb() { awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$game/status"; }

stats() {
	sort -n | awk '{ v[NR] = $1 } END { printf "min %s median %s max %s", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

menus=() peaks=() menu_peaks=()
for run in $(seq "$runs"); do
	rm -f "$work/save.db"* "$work/settings.json"
	start=$(now_ms)
	SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$sunfield" --content "$content" --window 1280x720 \
		--save "$work/save.db" --settings "$work/settings.json" >"$work/game.log" 2>&1 &
	game=$!
	menus+=("$(wait_for_line "sunfield: start menu shown" "$start")")
	menu_peaks+=("$(peak_mb)")
	xdotool search --sync --name Sunfield >/dev/null
	sleep 0.5
	click menu Canvas/Play
	sleep 3
	click character Canvas/Language/English
	sleep 1
	click character Canvas/Start
	sleep 5
	peaks+=("$(peak_mb)")
	kill -TERM "$game"
	wait "$game" || true
	game=
	echo "run $run: start menu ${menus[-1]} ms (peak ${menu_peaks[-1]} MB), peak on the Map ${peaks[-1]} MB"
done
echo "start menu shown, ms: $(printf '%s\n' "${menus[@]}" | stats)"
echo "peak RSS at the start menu, MB: $(printf '%s\n' "${menu_peaks[@]}" | stats)"
echo "peak RSS on the Map, MB: $(printf '%s\n' "${peaks[@]}" | stats)"
