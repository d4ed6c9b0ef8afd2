#!/usr/bin/env bash
# The service host starting listed programs until READY=1 and stopping them all, side by
# side with a shell loop that starts and kills the same programs; 500 and 5,000 programs.
# Median of several runs; the host's open descriptors and peak memory at READY=1. The host
# runs with a soft limit of 1024 open files, as systemd starts services, under the hard
# limit this shell has.
#   bench/service/run.sh BUILD-DIR        (COUNTS="500 5000" RUNS=7 to change)
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
counts=${COUNTS:-500 5000}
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
  local count=$1 pids=() i start end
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

for count in $counts; do
  read -r ready stop total descriptors kilobytes < <(
    prlimit --nofile=1024:"$(ulimit -Hn)" -- "$driver" "$service" "$program" "$count" "$runs")

  shell=()
  for ((r = 0; r < runs; r++)); do shell+=("$(shell_loop "$count")"); done
  shell_ms=$(printf '%s\n' "${shell[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}')

  echo "service host, $count programs: start to READY=1 ${ready} ms, stop ${stop} ms, total ${total} ms (median of $runs)"
  echo "  at READY=1: ${descriptors} open descriptors, peak resident memory ${kilobytes} kB"
  echo "shell loop,   $count programs: start and kill ${shell_ms} ms (median of $runs)"
  awk -v s="$total" -v l="$shell_ms" 'BEGIN {printf "ratio service/shell: %.2f (target: at most 0.40)\n", s / l}'
done

# The host's own start: one program, to READY=1, beside /bin/true spawned and reaped by the
# same harness.
read -r one _ < <(prlimit --nofile=1024:"$(ulimit -Hn)" -- "$driver" "$service" "$program" 1 "$runs")
anchor=$("$driver" --anchor /bin/true "$runs")
echo "service host, 1 program: start to READY=1 ${one} ms; /bin/true ${anchor} ms (median of $runs)"
awk -v s="$one" -v t="$anchor" 'BEGIN {printf "ratio service/true: %.2f (target: at most 2.00)\n", s / t}'

