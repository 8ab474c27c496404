#!/usr/bin/env bash
# Runs the render benchmark's cases in turn (ours, SDL software, SDL GLES2, ours, ...), so that a
# change of the machine's load falls on every case alike, and prints each case's median frame
# time over the rounds and, per round, the ratio of our 20 000-sprite frame to each SDL2 peer
# measured right beside it, with the median of those ratios; also each pair with both sides
# sampling the same way (nearest, and linear).
# Usage: bench/run_render.sh [build folder] [rounds]   (defaults: build, 7)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
rounds="${2:-7}"
binary="$build/bench/bench_render"
if [ ! -x "$binary" ]; then
  echo "run_render: $binary not built (cmake --build $build --target bench_render)" >&2
  exit 1
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cases=("BM_OurRendererRuns/20000" "BM_SdlSoftwareRuns/20000" "BM_SdlGles2Runs/20000"
       "BM_OurRendererRuns/1000" "BM_OurRendererInterleaved/20000" "BM_OurRendererRunsNearest/20000"
       "BM_SdlGles2RunsLinear/20000")
for ((round = 0; round < rounds; ++round)); do
  for i in "${!cases[@]}"; do
    "$binary" --benchmark_filter="^${cases[$i]}\$" --benchmark_min_time=0.5 \
      --benchmark_out="$out/r${round}_c${i}.json" --benchmark_out_format=json >/dev/null
  done
done

python3 - "$out" "$rounds" "${cases[@]}" <<'PY'
import json, statistics, sys
folder, rounds, cases = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
times = {c: [] for c in cases}
calls = {}
for r in range(rounds):
    for i, c in enumerate(cases):
        run = json.load(open(f"{folder}/r{r}_c{i}.json"))["benchmarks"][0]
        times[c].append(run["real_time"])
        calls[c] = run.get("draw_calls")
print(f"{'case':36} {'median ms':>10} {'min':>8} {'max':>8} {'draw calls':>11}")
for c in cases:
    t = times[c]
    dc = calls[c]
    print(f"{c:36} {statistics.median(t):10.2f} {min(t):8.2f} {max(t):8.2f} {'' if dc is None else int(dc):>11}")
ours = times["BM_OurRendererRuns/20000"]
nearest = times["BM_OurRendererRunsNearest/20000"]
# Each pair samples the same way: SDL's default is nearest; ours by default, linear.
for mine, peer, label in ((ours, "BM_SdlSoftwareRuns/20000", "SDL software"),
                          (ours, "BM_SdlGles2Runs/20000", "SDL GLES2"),
                          (nearest, "BM_SdlGles2Runs/20000", "SDL GLES2, both nearest"),
                          (ours, "BM_SdlGles2RunsLinear/20000", "SDL GLES2, both linear")):
    ratios = [o / p for o, p in zip(mine, times[peer])]
    print(f"ours / {label} at 20000 sprites, per round: " + " ".join(f"{x:.2f}" for x in ratios)
          + f"  median {statistics.median(ratios):.2f}")
PY
