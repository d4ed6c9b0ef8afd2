#!/usr/bin/env bash
# The user management dialog on a users file of 100,000 records and an allow file of
# 100,000 entries, then on 1,000,000 of each: open, select a user, Add user, Update user,
# Delete address, through the model and through the real dialog (offscreen). Targets at
# 100,000: open under 1 s, each command under 0.25 s.
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD-DIR}" && pwd)
model="$build/bench/users/users_model_bench"
dialog="$build/bench/users/users_dialog_bench"
[ -x "$model" ] || { echo "missing $model (build the bench targets first)" >&2; exit 1; }

for users in 100000 1000000; do
  echo "-- model ($users users, $users allow entries; load: $(cut -d' ' -f1-3 /proc/loadavg))"
  FTPD_BENCH_USERS=$users "$model" --benchmark_format=console --benchmark_min_time=0.5 \
    2>/dev/null | grep -E "^(Open|Select|Add|Update|Delete)"
  if [ -x "$dialog" ]; then
    echo "-- real dialog, offscreen ($users users)"
    FTPD_BENCH_USERS=$users QT_QPA_PLATFORM=offscreen "$dialog" --benchmark_format=console \
      --benchmark_min_time=0.5 2>/dev/null | grep -E "^(Open|Select|Add|Update|Delete)"
  fi
done
echo "targets at 100,000 users: Open/OpenDialog under 1000 ms; every other line under 250 ms"
