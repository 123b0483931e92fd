#!/usr/bin/env bash
# Start-up cost of the jobs that never touch the network, against /bin/true and against a
# dynamically linked C++ hello world built in the same run:
# - instructions (valgrind --tool=callgrind, exact and repeatable): the goal is 1.1 or less
#   of the hello world for --version, --print-url and --energy;
# - mean wall time over one hyperfine run (-N: no shell in between), when hyperfine is
#   installed.
set -euo pipefail
exe=${1:-build/release/bin/omb-desktop}
exe=$(realpath "$exe")
command -v valgrind >/dev/null || { echo "startup.sh: valgrind is not installed (tools/install-deps)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cfg="$work/desktop.json"
# The window job up to the spawn: a browser that exits at once, no lock.
printf '{"preferred_browser": "/bin/true"}\n' > "$cfg"
export XDG_RUNTIME_DIR="$work"
# The window job checks for a graphical session before it starts the browser; /bin/true
# never opens one, so a headless machine measures it too.
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export DISPLAY=:0

# The floor a C++ program starts from: the loader, the C and C++ run-time libraries.
printf '#include <iostream>\nint main() { std::cout << "hello, world\\n"; }\n' > "$work/hello.cpp"
${CXX:-c++} -O2 -o "$work/hello" "$work/hello.cpp"

names=(true hello version help print-url energy window)
commands=("/bin/true" "$work/hello" "$exe --version" "$exe --help" "$exe --config $cfg --print-url"
          "$exe --energy" "$exe --config $cfg --new-window")

instructions() {
  # shellcheck disable=SC2086 # the command's words
  valgrind --tool=callgrind --callgrind-out-file=/dev/null $1 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
echo "instructions (callgrind)"
printf '%-12s %12s %8s %8s\n' command instructions /true /hello
counts=()
for i in "${!names[@]}"; do counts[i]=$(instructions "${commands[i]}"); done
for i in "${!names[@]}"; do
  awk -v n="${names[i]}" -v c="${counts[i]}" -v t="${counts[0]}" -v h="${counts[1]}" \
    'BEGIN { printf "%-12s %12d %8.2f %8.2f\n", n, c, c / t, c / h }'
done

command -v hyperfine >/dev/null || { echo "(hyperfine is not installed: no wall times)"; exit 0; }
args=()
for i in "${!names[@]}"; do args+=(-n "${names[i]}" "${commands[i]}"); done
hyperfine -N --warmup 20 --runs "${RUNS:-300}" --export-json "$work/r.json" "${args[@]}" >/dev/null
echo
echo "wall time (hyperfine)"
python3 - "$work/r.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base, hello = results[0]["mean"], results[1]["mean"]
print(f"{'command':<12} {'mean':>9} {'/true':>6} {'/hello':>6}")
for r in results:
    print(f"{r['command']:<12} {r['mean']*1e3:7.2f}ms {r['mean']/base:6.2f} {r['mean']/hello:6.2f}")
PY
