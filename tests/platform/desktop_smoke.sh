#!/usr/bin/env bash
# The real game in a window under Xvfb: the start menu shows, Play -> English -> Start reaches the map by
# mouse clicks, the window closes in order, and the save then says the map was the last scene played.
# Then a session played so with --record (clicks, keys, a marked moment, SIGTERM) replays with --scenario
# to the same saved store, and one killed mid-game replays up to where it stopped.
# usage: desktop_smoke.sh SUNFIELD CONTENT_DIR SOURCE_DIR [PICTURES_DIR]
# Exits 77 (skipped) only when Xvfb, xdotool or ImageMagick cannot be had.
set -euo pipefail

sunfield=$1
content=$2
source=$3
pictures=${4:-}

if [ "${SMOKE_INSIDE:-}" != 1 ]; then
	missing=0
	for tool in xvfb-run xdotool import identify python3; do
		command -v "$tool" >/dev/null 2>&1 || missing=1
	done
	if [ $missing = 1 ]; then
		bash "$source/scripts/deps.sh" >/dev/null 2>&1 || true
		for tool in xvfb-run xdotool import identify python3; do
			if ! command -v "$tool" >/dev/null 2>&1; then
				echo "SKIP: $tool is not installed and cannot be installed here"
				exit 77
			fi
		done
	fi
	SMOKE_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" bash "$0" "$@"
fi

work=$(mktemp -d /tmp/sunfield-smoke-XXXXXX)
game=
cleanup() {
	if [ -n "$game" ] && kill -0 "$game" 2>/dev/null; then
		kill -KILL "$game" 2>/dev/null || true
	fi
	rm -rf "$work"
}
trap cleanup EXIT
[ -n "$pictures" ] || pictures=$work/pictures
mkdir -p "$pictures"

fail() {
	echo "FAIL: $*"
	echo "--- the game's output:"
	cat "$work/game.log" || true
	exit 1
}

# The screen pixel at the centre of a UI object (ui_centre.py lays the canvas out as the engine does).
centre() {
	python3 "$source/tests/platform/ui_centre.py" "$content/scenes/$1.json" "$2"
}

wait_for_line() {
	local line=$1 seconds=$2
	for _ in $(seq $((seconds * 10))); do
		grep -q "$line" "$work/game.log" 2>/dev/null && return 0
		kill -0 "$game" 2>/dev/null || fail "the game ended before \"$line\""
		sleep 0.1
	done
	fail "no \"$line\" within $seconds s"
}

# A picture of the screen; fails when it is one flat colour (nothing was drawn).
shot() {
	import -window root "$pictures/$1.png"
	local colours
	colours=$(identify -format '%k' "$pictures/$1.png")
	[ "$colours" -gt 16 ] || fail "the $1 picture has only $colours colours"
	echo "picture: $pictures/$1.png ($colours colours)"
}

click() {
	read -r x y < <(centre "$1" "$2")
	echo "click $1 $2 at $x,$y"
	xdotool mousemove --sync "$x" "$y" click 1
}

# X and GL drivers are loaded and unloaded by SDL; LeakSanitizer cannot name their leaks once they are
# unloaded, so leaks are checked by the headless tests and scenarios, which run the same game code.
launch() {
	: >"$work/game.log"
	ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
		"$sunfield" --content "$content" --window 1280x720 --settings "$work/settings.json" "$@" \
		>"$work/game.log" 2>&1 &
	game=$!
	wait_for_line "sunfield: start menu shown" 60
	xdotool search --sync --name Sunfield >/dev/null
	sleep 0.5
}

# SDL turns SIGTERM into the same quit event as closing the window.
terminate() {
	kill -TERM "$game"
	for _ in $(seq 200); do
		kill -0 "$game" 2>/dev/null || break
		sleep 0.1
	done
	kill -0 "$game" 2>/dev/null && fail "the game did not close within 20 s"
	local status=0
	wait "$game" || status=$?
	game=
	[ $status = 0 ] || fail "the game closed with exit code $status"
}

to_the_map() {
	click menu Canvas/Play
	sleep 3
	shot "character$1"
	click character Canvas/Language/English
	sleep 1
	click character Canvas/Start
	sleep 4
	shot "map$1"
}

launch --save "$work/save.db"
shot menu
to_the_map ""
terminate

cat >"$work/check.scn" <<'SCN'
expect string LevelName "Map"
expect string "Zabane Bazi" "English"
SCN
"$sunfield" --scenario "$work/check.scn" --save "$work/save.db" --content "$content" >"$work/check.log" 2>&1 ||
	{ cat "$work/check.log"; fail "the save does not say the map was played"; }
cat "$work/check.log"

# A recorded session: to the map, a walk on the keys, a marked moment, closed by SIGTERM.
launch --save "$work/recorded.db" --record "$work/session.scn"
to_the_map -recorded
xdotool keydown s
sleep 1
xdotool keyup s keydown d
sleep 0.5
xdotool keyup d key F9
sleep 0.5
terminate
grep -q '^tap Canvas/Start$' "$work/session.scn" || fail "the recording has no tap of Start: $(cat "$work/session.scn")"
grep -q '^key down s$' "$work/session.scn" || fail "the recording has no key: $(cat "$work/session.scn")"
[ -s "$work/session-1.png" ] || fail "the marked moment has no picture"
tail -n 1 "$work/session.scn" | grep -q '^quit$' || fail "the recording does not end with quit"
(cd "$work" && "$sunfield" --scenario session.scn --save replayed.db --content "$content") >"$work/replay.log" 2>&1 ||
	{ cat "$work/replay.log" "$work/session.scn"; fail "the recording does not replay"; }
cat "$work/replay.log"
"$sunfield" save "$work/recorded.db" export >"$work/recorded.txt"
"$sunfield" save "$work/replayed.db" export >"$work/replayed.txt"
diff "$work/recorded.txt" "$work/replayed.txt" || fail "the replay's store differs from the recorded game's"
cp "$work/session.scn" "$pictures/session.scn"

# A recorded game that dies: the lines written so far replay.
launch --save "$work/crashed.db" --record "$work/crashed.scn"
click menu Canvas/Play
sleep 2
kill -KILL "$game"
wait "$game" 2>/dev/null || true
game=
grep -q '^tap Canvas/Play$' "$work/crashed.scn" || fail "the killed game's recording has no tap: $(cat "$work/crashed.scn")"
(cd "$work" && "$sunfield" --scenario crashed.scn --content "$content") >"$work/crashed.log" 2>&1 ||
	{ cat "$work/crashed.log" "$work/crashed.scn"; fail "the killed game's recording does not replay"; }
echo "desktop smoke: 3 passed, 0 failed"
