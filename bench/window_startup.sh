#!/usr/bin/env bash
# The real game in a window under Xvfb (software GL): how long from launch until the start menu is shown,
# and the peak resident memory once it has been clicked through to the Map. Prints min/median/max of RUNS
# launches. Targets: the start menu within 150 ms, the peak on the Map at most 120 MB.
# At the menu and on the Map it also splits what is resident: the anonymous pages (the game's own memory
# and the GL driver's, textures included), the file pages (mostly shared libraries), and, when gdb can
# attach, what malloc's heap holds in use (glibc's malloc_stats, read into the game's log).
# With --floor it launches bench/window_floor (a bare window, one texture, one frame) the same way instead,
# the floor this machine's GL puts under both figures.
# usage: window_startup.sh SUNFIELD CONTENT_DIR SOURCE_DIR [RUNS]
#        window_startup.sh --floor WINDOW_FLOOR [RUNS]
set -euo pipefail

floor=
if [ "${1:-}" = --floor ]; then
	floor=$2
	sunfield=$2 content= source=
	runs=${3:-7}
else
	sunfield=$1
	content=$2
	source=$3
	runs=${4:-7}
fi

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

# What is resident now, MB: "RSS ANONYMOUS FILE HEAP" (HEAP is "-" without gdb).
memory_mb() {
	local heap=-
	if command -v gdb >/dev/null 2>&1; then
		local before
		before=$(grep -c "^Total (incl. mmap)" "$work/game.log" || true)
		gdb -p "$game" -batch -ex 'call (void)malloc_stats()' >/dev/null 2>&1 || true
		for _ in $(seq 200); do
			[ "$(grep -c "^Total (incl. mmap)" "$work/game.log" || true)" -gt "$before" ] && break
			sleep 0.01
		done
		heap=$(awk '/^Total \(incl. mmap\)/ { total = 1; next } total && /in use bytes/ { v = $NF; total = 0 }
			END { if(v == "") print "-"; else printf "%.1f", v / 1048576 }' "$work/game.log")
	fi
	awk -v heap="$heap" '/^Rss:/ { rss = $2 } /^Anonymous:/ { anon = $2 }
		END { printf "%.1f %.1f %.1f %s", rss / 1024, anon / 1024, (rss - anon) / 1024, heap }' \
		"/proc/$game/smaps_rollup"
}

stats() {
	sort -n | awk '{ v[NR] = $1 } END { printf "min %s median %s max %s", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

menus=() peaks=() menu_peaks=() menu_memory=() map_memory=()
for run in $(seq "$runs"); do
	rm -f "$work/save.db"* "$work/settings.json"
	start=$(now_ms)
	if [ -n "$floor" ]; then
		"$floor" >"$work/game.log" 2>&1 &
	else
		SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$sunfield" --content "$content" --window 1280x720 \
			--save "$work/save.db" --settings "$work/settings.json" >"$work/game.log" 2>&1 &
	fi
	game=$!
	menus+=("$(wait_for_line "sunfield: start menu shown" "$start")")
	menu_peaks+=("$(peak_mb)")
	xdotool search --sync --name Sunfield >/dev/null
	sleep 0.5
	menu_memory+=("$(memory_mb)")
	if [ -n "$floor" ]; then
		kill -TERM "$game"
		wait "$game" || true
		game=
		echo "run $run: first frame ${menus[-1]} ms (peak ${menu_peaks[-1]} MB; RSS, anonymous, file, heap MB: ${menu_memory[-1]})"
		continue
	fi
	click menu Canvas/Play
	sleep 3
	click character Canvas/Language/English
	sleep 1
	click character Canvas/Start
	sleep 5
	peaks+=("$(peak_mb)")
	map_memory+=("$(memory_mb)")
	kill -TERM "$game"
	wait "$game" || true
	game=
	echo "run $run: start menu ${menus[-1]} ms (peak ${menu_peaks[-1]} MB), peak on the Map ${peaks[-1]} MB;" \
		"RSS, anonymous, file, heap MB: menu ${menu_memory[-1]}, Map ${map_memory[-1]}"
done
# The COLUMN-th number of each memory record.
column() { local n=$1; shift; printf '%s\n' "$@" | awk -v n="$n" '{ print $n }'; }
memory_stats() {
	local where=$1; shift
	local i name
	for i in 1 2 3 4; do
		name=$(echo "RSS anonymous file heap" | awk -v n="$i" '{ print $n }')
		[ "$(column "$i" "$@" | head -1)" = - ] && continue
		echo "$name $where, MB: $(column "$i" "$@" | stats)"
	done
}
if [ -n "$floor" ]; then
	echo "first frame shown, ms: $(printf '%s\n' "${menus[@]}" | stats)"
	echo "peak RSS, MB: $(printf '%s\n' "${menu_peaks[@]}" | stats)"
	memory_stats "after the first frame" "${menu_memory[@]}"
	exit 0
fi
echo "start menu shown, ms: $(printf '%s\n' "${menus[@]}" | stats)"
echo "peak RSS at the start menu, MB: $(printf '%s\n' "${menu_peaks[@]}" | stats)"
echo "peak RSS on the Map, MB: $(printf '%s\n' "${peaks[@]}" | stats)"
memory_stats "at the start menu" "${menu_memory[@]}"
memory_stats "on the Map" "${map_memory[@]}"
