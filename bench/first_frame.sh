#!/usr/bin/env bash
# The terminal browser's first frame against the curl tool fetching the same answer, both
# from the bundled demo catalogue on loopback, in instructions (valgrind --tool=callgrind,
# exact and repeatable). The browser draws its first frame and ends, as it does when its
# input ends. The goal is 1.0 or less. Valgrind preloads a library of its own into the
# program, and a process with anything preloaded does not have libcurl bind its own
# symbols first (core/preload.h): the figure here is that of a preloaded process, some
# 2.4 million instructions above a plain run's.
#   bench/first_frame.sh [BIN_DIR]    (default build/release/bin)
set -euo pipefail
bin=$(realpath "${1:-build/release/bin}")
for tool in valgrind curl; do
  command -v $tool >/dev/null || { echo "first_frame.sh: $tool is not installed (tools/install-deps)" >&2; exit 1; }
done

work=$(mktemp -d)
site=
cleanup() {
  [ -n "$site" ] && kill "$site" 2>/dev/null && wait "$site" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
"$bin/omb-demo-site" --port 0 >"$work/site.out" 2>/dev/null &
site=$!
for _ in $(seq 100); do
  grep -q listening "$work/site.out" && break
  sleep 0.05
done
url=$(sed -n 's/^omb-demo-site listening on //p' "$work/site.out")
[ -n "$url" ] || { echo "first_frame.sh: omb-demo-site did not start" >&2; exit 1; }

instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null </dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
export HOME="$work"
curl_count=$(instructions curl -s -o /dev/null "$url/api/v1/home")
frame_count=$(instructions "$bin/omb-desktop" --tui --url "$url" --config "$work/desktop.json")
printf '%-12s %12s %8s\n' command instructions /curl
awk -v c="$curl_count" 'BEGIN { printf "%-12s %12d %8.2f\n", "curl", c, 1 }'
awk -v c="$frame_count" -v b="$curl_count" 'BEGIN { printf "%-12s %12d %8.2f\n", "first-frame", c, c / b }'
