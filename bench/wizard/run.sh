#!/usr/bin/env bash
# Wizard start to its first shown window, side by side with a minimal Qt Widgets program
# that shows one dialog: both on the offscreen platform, several runs each, medians of the
# whole process time (start to exit right after the first show). Target: within 1.2x.
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
wizard="$build/src/wizard/ftpdwizard"
minimal="$build/bench/wizard/bench_minimal_dialog"
runs=${RUNS:-15}
for program in "$wizard" "$minimal"; do
  [ -x "$program" ] || { echo "missing $program (build with FTPD_BUILD_BENCH=ON)" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen FTPD_WIZARD_EXIT_AFTER_SHOW=1 LANG=${LANG:-C.UTF-8}

# Median wall time in milliseconds of `runs` runs of a program (one warm-up run first).
median_ms() {
  "$1" >/dev/null 2>&1
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

wizard_ms=$(median_ms "$wizard")
minimal_ms=$(median_ms "$minimal")
echo "wizard start to first window (median of $runs): ${wizard_ms} ms"
echo "minimal Qt dialog program    (median of $runs): ${minimal_ms} ms"
awk -v w="$wizard_ms" -v m="$minimal_ms" 'BEGIN {
  r = w / m; printf "ratio wizard/minimal: %.2fx (target within 1.2x): %s\n", r, (r <= 1.2 ? "ok" : "OVER") }'
echo "wizard in Traditional Chinese (median of $runs): $(LANG=zh_TW.UTF-8 median_ms "$wizard") ms"
