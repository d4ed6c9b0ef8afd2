#!/usr/bin/env bash
# The virtual file system editor on a file of 10,000 mount lines (100 users, then
# 100,000 and 1,000,000 users in its owner boxes): the model's commands
# (tree included), then the real dialog on the offscreen platform.
# Targets: opening under 0.5 s, every command under 0.25 s.
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
"$build/bench/vfs/vfs_model_bench" --benchmark_min_time=0.2
if [ -x "$build/bench/vfs/vfs_editor_bench" ]; then
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
  QT_QPA_PLATFORM=offscreen "$build/bench/vfs/vfs_editor_bench"
  for users in 100000 1000000; do
    echo "-- the same with a users file of $users users (load: $(cut -d' ' -f1-3 /proc/loadavg))"
    FTPD_BENCH_USERS=$users QT_QPA_PLATFORM=offscreen "$build/bench/vfs/vfs_editor_bench"
  done
fi
