#!/usr/bin/env bash
# Builds the browser version into build/web/app (sunfield.html, .js, .wasm, .data): the native release
# build first (it makes the content the page packs), then the libraries from Debian's sources (once; kept
# in build/web-deps), then the `web` preset. Prints the sizes of what a browser downloads.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target content
bash scripts/web_deps.sh
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
out=build/web/app
size() { numfmt --to=iec --suffix=B "$1"; }
for f in sunfield.wasm sunfield.data sunfield.js; do
	printf '%-14s %8s  (%s gzipped)\n' "$f" "$(size "$(stat -c %s "$out/$f")")" "$(size "$(gzip -6 -c "$out/$f" | wc -c)")"
done
