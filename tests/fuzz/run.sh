#!/usr/bin/env bash
# Builds the formats fuzz target with clang's libFuzzer (ASan + UBSan) and runs it for
# SECONDS (default 60). Not part of ctest. Usage: tests/fuzz/run.sh [SECONDS] [OUT-DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
out=${2:-$root/build-fuzz}
mkdir -p "$out/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/src" "$here/fuzz_formats.cpp" "$root"/src/formats/*.cpp -o "$out/fuzz_formats"
# Seeds: the checked-in fixtures, each tried as every kind of input.
for file in "$root"/tests/fixtures/formats/*; do
  for kind in 0 1 2 3 4; do
    { printf "\\x3$kind"; cat "$file"; } > "$out/corpus/$(basename "$file").$kind"
  done
done
"$out/fuzz_formats" -max_total_time="$seconds" -max_len=4096 "$out/corpus"
