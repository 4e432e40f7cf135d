#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing (with `fuzz`: the fuzzers' too).
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config clang-format
	libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libbox2d-dev libopenal-dev
	libfribidi-dev nlohmann-json3-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
	librsvg2-bin fonts-dejavu-core
	xvfb xauth xdotool imagemagick python3)
# `deps.sh fuzz`: also what scripts/fuzz.sh needs (clang with libFuzzer and the sanitizer runtimes).
if [ "${1:-}" = fuzz ]; then
	packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
	dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
	run=()
elif command -v sudo >/dev/null 2>&1; then
	run=(sudo)
else
	echo "error: these Debian packages are missing and I am neither root nor able to use sudo:" >&2
	echo "  ${missing[*]}" >&2
	echo "Install them with apt-get and run again." >&2
	exit 1
fi
"${run[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
