#!/usr/bin/env bash
# Start-up cost of the jobs that never touch the network, against /bin/true, measured in
# one hyperfine run (-N: no shell in between). Prints each job's mean time as a ratio to
# /bin/true; the goal is 1.5 or less.
set -euo pipefail
exe=${1:-build/release/bin/omb-desktop}
exe=$(realpath "$exe")
command -v hyperfine >/dev/null || { echo "startup.sh: hyperfine is not installed (tools/install-deps)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cfg="$work/desktop.json"
# The window job up to the spawn: a browser that exits at once, no lock.
printf '{"preferred_browser": "/bin/true"}\n' > "$cfg"
export XDG_RUNTIME_DIR="$work"

hyperfine -N --warmup 20 --runs ${RUNS:-300} --export-json "$work/r.json" \
  -n true /bin/true \
  -n version "$exe --version" \
  -n help "$exe --help" \
  -n print-url "$exe --config $cfg --print-url" \
  -n energy "$exe --energy" \
  -n window "$exe --config $cfg --new-window" >/dev/null

python3 - "$work/r.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = results[0]["mean"]
print(f"{'command':<12} {'mean':>9} {'ratio':>6}")
for r in results:
    print(f"{r['command']:<12} {r['mean']*1e3:7.2f}ms {r['mean']/base:6.2f}")
PY
