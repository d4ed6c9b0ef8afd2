#!/usr/bin/env bash
# Line lists beside awk and sort: 1,000,000 distinct lines of about 50 bytes, read and
# written back, each tool writing its output to a file. Prints seconds (best of RUNS),
# peak memory and the ratios.
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD-DIR}" && pwd)
lines=${LINES_COUNT:-1000000}
runs=${RUNS:-3}
roundtrip="$build/bench/formats/linelist_roundtrip"
[ -x "$roundtrip" ] || { echo "missing $roundtrip (build the bench targets first)" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input="$work/in.user"
# Distinct lines in no sorted order (i * 7919 mod the prime 1000003), CR LF ends.
awk -v n="$lines" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "user%07d:2:pw%05d:staff:1:0:0:0:0:0:%d:0:n:eng\r\n", (i * 7919) % 1000003, i % 99991, i
}' > "$input"
size=$(stat -c %s "$input")

# best wall seconds, best processor seconds (user + system) and peak kilobytes of RUNS
# runs of a command; processor time tells more on a machine shared with other work
measure() {
  local best="" bestCpu="" peak=0 secs user sys kb cpu
  for _ in $(seq "$runs"); do
    /usr/bin/time -o "$work/time" -f "%e %U %S %M" "$@" >/dev/null 2>&1
    read -r secs user sys kb < "$work/time"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN{print u + s}')
    if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$secs; fi
    if [ -z "$bestCpu" ] || awk -v a="$cpu" -v b="$bestCpu" 'BEGIN{exit !(a<b)}'; then bestCpu=$cpu; fi
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  echo "$best $bestCpu $peak"
}

read -r t_ll c_ll m_ll < <(measure "$roundtrip" "$input" "$work/out.linelist")
read -r t_awk c_awk m_awk < <(measure sh -c 'awk "!seen[\$0]++" "$1" > "$2"' sh "$input" "$work/out.awk")
read -r t_sort c_sort m_sort < <(measure sh -c 'LC_ALL=C sort -u "$1" > "$2"' sh "$input" "$work/out.sort")

entries=$(awk 'END{print NR}' "$work/out.linelist")
awk -v lines="$lines" -v size="$size" -v entries="$entries" \
    -v tl="$t_ll" -v ta="$t_awk" -v ts="$t_sort" -v cl="$c_ll" -v ca="$c_awk" -v cs="$c_sort" -v ml="$m_ll" -v ma="$m_awk" -v ms="$m_sort" \
    -v awkname="$(readlink -f "$(command -v awk)")" 'BEGIN {
  mb = size / 1048576
  printf "input: %d lines, %.1f MB; line list kept %d entries\n", lines, mb, entries
  printf "%-34s %8s %8s %10s %10s\n", "", "seconds", "cpu s", "peak MB", "peak/size"
  printf "%-34s %8.2f %8.2f %10.1f %10.2f\n", "ReadLineList+WriteLineList", tl, cl, ml/1024, ml*1024/size
  printf "%-34s %8.2f %8.2f %10.1f %10.2f\n", "awk !seen[$0]++ (" awkname ")", ta, ca, ma/1024, ma*1024/size
  printf "%-34s %8.2f %8.2f %10.1f %10.2f\n", "LC_ALL=C sort -u", ts, cs, ms/1024, ms*1024/size
  if (tl > 0 && cl > 0)
    printf "ratios (wall, cpu): awk/linelist %.2f, %.2f; sort/linelist %.2f, %.2f\n", ta/tl, ca/cl, ts/tl, cs/cl
  ok = (tl <= ts) && (ml*1024 < 3*size)
  printf "target (no slower than sort -u, peak under 3x the file): %s\n", ok ? "met" : "NOT met"
  printf "\n"
}'
