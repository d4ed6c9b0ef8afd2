#!/usr/bin/env bash
# The service host starting 500 listed programs until READY=1 and stopping them all, side by
# side with a shell loop that starts and kills the same programs. Median of several runs.
#   bench/service/run.sh BUILD-DIR
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
count=${COUNT:-500}
runs=${RUNS:-7}
program="/bin/sleep 1000"
driver="$build/bench/service/service_bench_driver"
service="$build/bin/service"
for file in "$driver" "$service"; do
  [ -x "$file" ] || { echo "missing $file (build with FTPD_BUILD_BENCH=ON)" >&2; exit 1; }
done

now() { date +%s%N; }

# Start every program in the background, then kill them all and wait for each.
shell_loop() {
  local pids=() i start end
  start=$(now)
  for ((i = 0; i < count; i++)); do
    $program &
    pids+=($!)
  done
  kill "${pids[@]}"
  wait "${pids[@]}" 2>/dev/null || true
  end=$(now)
  echo $(( (end - start) / 1000 ))
}

read -r ready stop total < <("$driver" "$service" "$program" "$count" "$runs")

shell=()
for ((r = 0; r < runs; r++)); do shell+=("$(shell_loop)"); done
shell_ms=$(printf '%s\n' "${shell[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}')

echo "service host, $count programs: start to READY=1 ${ready} ms, stop ${stop} ms, total ${total} ms (median of $runs)"
echo "shell loop,   $count programs: start and kill ${shell_ms} ms (median of $runs)"
awk -v s="$total" -v l="$shell_ms" 'BEGIN {printf "ratio service/shell: %.2f (target: at most 1.5)\n", s / l}'
