#!/usr/bin/env bash
# The browser test: builds the browser version, serves it on a free local port and plays it in headless
# Chromium through the DevTools protocol (tests/web/browser_test.mjs). Screenshots of the Map upright and
# on its side are left in build/ (web-map-portrait.png, web-map-landscape.png).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/web_build.sh
if ! command -v chromium >/dev/null 2>&1; then
	echo "Installing Chromium"
	if [ "$(id -u)" -eq 0 ]; then run=(); else run=(sudo); fi
	"${run[@]}" apt-get update -qq
	DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y -qq --no-install-recommends chromium
fi
log="$(mktemp)"
node scripts/web_serve.mjs build/web/app --host 127.0.0.1 --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 100); do
	grep -q '^serving ' "$log" && break
	sleep 0.1
done
url="$(sed -n 's/^serving \(http:[^ ]*\) .*/\1/p' "$log")"
[ -n "$url" ] || { cat "$log" >&2; exit 1; }
node tests/web/browser_test.mjs "${url}sunfield.html" "$root/build"
