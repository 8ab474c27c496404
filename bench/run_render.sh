#!/usr/bin/env bash
# Runs the render benchmark and prints the median of five repetitions of each case, then the
# ratio of our 20 000-sprite frame to SDL2's software renderer drawing the same sprites.
# Usage: bench/run_render.sh [build folder]   (default: build)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
binary="$build/bench/bench_render"
if [ ! -x "$binary" ]; then
  echo "run_render: $binary not built (cmake --build $build --target bench_render)" >&2
  exit 1
fi

json="$(mktemp)"
trap 'rm -f "$json"' EXIT
"$binary" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json >/dev/null

python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
medians = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
print(f"{'case':36} {'frame ms':>10} {'draw calls':>11}")
for name, r in medians.items():
    calls = r.get("draw_calls")
    print(f"{name:36} {r['real_time']:10.2f} {'' if calls is None else int(calls):>11}")
ours = medians.get("BM_OurRendererRuns/20000")
peer = medians.get("BM_SdlSoftwareRuns/20000")
if ours and peer:
    print(f"ratio ours / SDL software at 20000 sprites: {ours['real_time'] / peer['real_time']:.2f}")
gles = medians.get("BM_SdlGles2Runs/20000")
if ours and gles:
    print(f"ratio ours / SDL GLES2 at 20000 sprites: {ours['real_time'] / gles['real_time']:.2f}")
PY
