#!/usr/bin/env bash
# The virtual file system editor on a file of 10,000 mount lines: the model's commands
# (tree included), then the real dialog on the offscreen platform.
# Targets: opening under 0.5 s, every command under 0.25 s.
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
"$build/bench/vfs/vfs_model_bench" --benchmark_min_time=0.2
if [ -x "$build/bench/vfs/vfs_editor_bench" ]; then
  QT_QPA_PLATFORM=offscreen "$build/bench/vfs/vfs_editor_bench"
fi
