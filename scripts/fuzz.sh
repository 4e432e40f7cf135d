#!/usr/bin/env bash
# Fuzzes one target for a while: scripts/fuzz.sh TARGET SECONDS
#   TARGET: scene_load, scenario_parse, settings_file or store_read (see tests/fuzz/targets.h)
# Builds the fuzz preset (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer), seeds the
# target's corpus from the shipped content, the scenarios and tests/fuzz/seeds/TARGET, and runs until
# SECONDS pass or an input crashes, leaks, trips a sanitizer or runs longer than 5 s. The corpus grows in
# build/fuzz/corpus/TARGET across runs; a failing input is left in build/fuzz/findings/TARGET/ (replay it
# with build/fuzz/tests/fuzz/fuzz_TARGET FILE), and once its fault is fixed it is kept in
# tests/fuzz/regressions/TARGET/, which ./test replays. Several targets may run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
	echo "usage: scripts/fuzz.sh TARGET SECONDS (TARGET: scene_load, scenario_parse, settings_file, store_read)" >&2
	exit 2
fi
target=$1
seconds=$2
case $target in
scene_load) max_len=131072 ;; # the largest shipped templates are bigger
store_read) max_len=262144 ;; # a save the game wrote
scenario_parse | settings_file) max_len=8192 ;;
*)
	echo "error: no fuzz target \"$target\"" >&2
	exit 2
	;;
esac
bash scripts/deps.sh fuzz
root=$PWD
out=$root/build/fuzz
mkdir -p "$out"
# One build at a time, however many targets start together.
(
	flock 9
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-3}" >/dev/null
) 9>"$out/.build-lock"

seeds=$out/seeds/$target
corpus=$out/corpus/$target
findings=$out/findings/$target
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$findings"
cp tests/fuzz/seeds/"$target"/* "$seeds"/ 2>/dev/null || true
cp tests/fuzz/regressions/"$target"/* "$seeds"/ 2>/dev/null || true
case $target in
scene_load)
	for f in content/scenes/*.json content/templates/*.json; do
		cp "$f" "$seeds/$(basename "$(dirname "$f")")_$(basename "$f")"
	done
	;;
scenario_parse)
	cp tests/scenarios/*.scn content/demo.scn "$seeds"/
	;;
store_read)
	# A save as the game writes it, made by playing a shipped scenario.
	play=$(mktemp -d)
	"$out/app/sunfield" --scenario tests/scenarios/first_launch.scn --save "$play/save.db" \
		--content "$out/content" >/dev/null 2>&1 || true
	[ -s "$play/save.db" ] && cp "$play/save.db" "$seeds/first_launch.db"
	[ -s "$play/save.db.bak" ] && cp "$play/save.db.bak" "$seeds/first_launch_backup.db"
	rm -rf "$play"
	;;
esac

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export SUNFIELD_CONTENT=$out/content
echo "fuzzing $target for $seconds s (corpus $corpus, findings $findings)"
exec "$out/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
	-max_len="$max_len" -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$seeds"
