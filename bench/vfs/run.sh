#!/usr/bin/env bash
# The virtual file system editor on a file of 10,000 mount lines (100 users, then
# 1,000,000 users in its owner boxes): the model's commands
# (tree included), then the real dialog on the offscreen platform.
# Targets: opening under 0.5 s, every command under 0.25 s.
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
"$build/bench/vfs/vfs_model_bench" --benchmark_min_time=0.2
if [ -x "$build/bench/vfs/vfs_editor_bench" ]; then
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
  QT_QPA_PLATFORM=offscreen "$build/bench/vfs/vfs_editor_bench"
  echo "-- the same with a users file of 1,000,000 users (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  FTPD_BENCH_USERS=1000000 QT_QPA_PLATFORM=offscreen "$build/bench/vfs/vfs_editor_bench"
fi
