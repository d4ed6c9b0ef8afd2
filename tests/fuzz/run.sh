#!/usr/bin/env bash
# Builds every libFuzzer target tests/fuzz/fuzz_*.cpp (clang, ASan + UBSan) and runs each
# for SECONDS (default 60), one after another. Not part of ctest.
# Usage: tests/fuzz/run.sh [SECONDS] [BUILD-DIR]
# A target's seeds are the files in tests/fuzz/seeds/<target>/ (the target being the file
# name without .cpp); they are copied into BUILD-DIR/corpus/<target>, where the inputs the
# fuzzer finds accumulate between runs. A crash is kept as BUILD-DIR/artifacts/<target>-*
# and makes the script fail after every target has run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
out=${2:-$root/build-fuzz}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

if [[ ! -f $out/build.ninja ]]; then
  CXX=clang++ CC=clang cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFTPD_FUZZ=ON -DBUILD_TESTING=OFF "${launcher[@]}"
fi
cmake --build "$out" --target fuzz_all -j "$(nproc)"

# The formats target takes a first byte that picks the reader: its seeds are the format
# fixtures, each tried as every kind of input.
formats_seeds=$out/seeds/fuzz_formats
mkdir -p "$formats_seeds"
for file in "$root"/tests/fixtures/formats/*; do
  for kind in 0 1 2 3 4; do
    { printf "\\x3$kind"; cat "$file"; } > "$formats_seeds/$(basename "$file").$kind"
  done
done

failed=()
mkdir -p "$out/artifacts"
for source in "$here"/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  corpus=$out/corpus/$target
  mkdir -p "$corpus"
  for seeds in "$here/seeds/$target" "$out/seeds/$target"; do
    [[ -d $seeds ]] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  done
  echo "== $target: $seconds s"
  if ! "$out/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$out/artifacts/$target-" "$corpus"; then
    failed+=("$target")
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing found a fault in: ${failed[*]} (inputs in $out/artifacts)" >&2
  exit 1
fi
