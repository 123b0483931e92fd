#!/usr/bin/env bash
# Instructions from a key to its frame, without network, in the interactive mode against
# the line mode (valgrind --tool=callgrind, counting only inside the two functions of
# interactive_bench that do it), over the same 2000 keys. The goal is 1.2 or less.
#   bench/key_to_frame.sh [BIN_DIR]    (default build/release/bin)
set -euo pipefail
bin=$(realpath "${1:-build/release/bin}")
command -v valgrind >/dev/null || { echo "key_to_frame.sh: valgrind is not installed (tools/install-deps)" >&2; exit 1; }
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect="$1" \
    "$bin/interactive_bench" --benchmark_filter="$2" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
line=$(instructions omb_line_key_to_frame 'BM_KeyToFrameLine/')
interactive=$(instructions omb_interactive_key_to_frame 'BM_KeyToFrameInteractive/')
printf '%-12s %14s %8s\n' mode instructions /line
awk -v c="$line" 'BEGIN { printf "%-12s %14d %8.2f\n", "line", c, 1 }'
awk -v c="$interactive" -v b="$line" 'BEGIN { printf "%-12s %14d %8.2f\n", "interactive", c, c / b }'
