#!/usr/bin/env bash
# ftpdconf's reading commands beside the plain tool that reads the same bytes, on the
# cli bench's shape and on other shapes (shapes.sh): random names in random order with long
# notes, the same sorted, deep mount paths. Each command runs RUNS times, each run paired
# with its anchor; the figures are medians of the pairs' ratios, of CPU time (user + sys,
# steady on a shared machine) and of wall time, and the command's peak memory.
#   show, access, allow list USER   grep -F NAME over the files read      target <= 1.5
#   user list (text, --json)        cut -d: -f1 of the users file         target <= 2,
#                                   peak <= 1.2x the file, 10x the users <= 10.5x the time
#   check DEF                       LC_ALL=C sort -u of its three files   target <= 1.0
#   user show on SMALL users        a bare Qt Core program                target <= 2
#   bench/readers/run.sh BUILD-DIR    (USERS, ALLOW, MOUNTS, SMALL, RUNS, REPEAT to change)
set -euo pipefail
export LC_NUMERIC=C
build=$(cd "${1:?usage: run.sh BUILD-DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
ftpdconf="$build/src/cli/ftpdconf"
core="$build/bench/readers/bench_minimal_core"
runs=${RUNS:-5}
for program in "$ftpdconf" "$core"; do
  [ -x "$program" ] || { echo "missing $program (build with FTPD_BUILD_BENCH=ON)" >&2; exit 1; }
done
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
USERS=${USERS:-1000000} "$here/shapes.sh"
benchName=$(awk -F: 'NR == 500000 || NR == 1 { n = $1 } END { print n }' bench.user)
randomName=$(awk -F: 'NR == 500000 || NR == 1 { n = $1 } END { print n }' random.user)
smallName=$(awk -F: 'NR == 1 { print $1 }' small.user)
deepLine=$(awk -F'|' 'NR == 5000 || NR == 2 { l = $2 " " $3 } END { print l }' deep.vfs)
deepPath="${deepLine% *}/x"
deepUser="${deepLine#* }"
head -n $(( $(wc -l < random.user) / 10 )) random.user > tenth.user

# "cpu-seconds wall-seconds peak-kilobytes" of one run, its output written to a file (grep
# stops at its first match when it writes to /dev/null, which would read less). The run is
# the command REPEAT times in a row, divided back: time counts CPU in hundredths, too
# coarse for a look-up of a few hundredths. A command's own exit status does not matter
# (check reports problems with status 1); time then puts a line of its own first.
repeat=${REPEAT:-5}
measure() {
  /usr/bin/time -o time.txt -f "%U %S %e %M" bash -c \
    'for ((i = 0; i < $0; i++)); do "$@" > out.txt 2>> err.txt; done' "$repeat" "$@" || true
  tail -n 1 time.txt | awk -v r="$repeat" '{ printf "%.4f %.4f %d\n", ($1 + $2) / r, $3 / r, $4 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf "load before: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-26s %9s %9s %9s %9s %9s  %s\n" command cpu-s anchor-s "cpu ratio" "wall ratio" "peak MB" target
status=0
# pair NAME TARGET "ANCHOR" COMMAND...: the command and its anchor in turn, RUNS times.
pair() {
  local name=$1 target=$2 anchor=$3
  shift 3
  : > t.cpu; : > t.anchor; : > t.ratio; : > t.wall; : > t.peak
  measure "$@" > /dev/null; measure $anchor > /dev/null  # warm the page cache
  for _ in $(seq "$runs"); do
    read -r c w k < <(measure "$@")
    read -r ac aw _ < <(measure $anchor)
    echo "$c" >> t.cpu; echo "$ac" >> t.anchor; echo "$k" >> t.peak
    awk -v a="$c" -v b="$ac" 'BEGIN { print (b > 0 ? a / b : 0) }' >> t.ratio
    awk -v a="$w" -v b="$aw" 'BEGIN { print (b > 0 ? a / b : 0) }' >> t.wall
  done
  local r
  r=$(median < t.ratio)
  awk -v n="$name" -v c="$(median < t.cpu)" -v a="$(median < t.anchor)" -v r="$r" \
      -v w="$(median < t.wall)" -v p="$(sort -g t.peak | tail -n 1)" -v t="$target" 'BEGIN {
    printf "%-26s %9.3f %9.3f %9.2f %9.2f %9.1f  <= %s %s\n", n, c, a, r, w, p / 1024, t,
           (r <= t ? "met" : "NOT met")
    exit !(r <= t)
  }' || status=1
}
peakOfFile() {  # NAME FILE: the last run's peak against the file's size
  awk -v n="$1" -v p="$(sort -g t.peak | tail -n 1)" -v s="$(stat -c %s "$2")" 'BEGIN {
    r = p * 1024 / s; printf "%-26s peak %.2fx the file (<= 1.2 %s)\n", n, r, (r <= 1.2 ? "met" : "NOT met")
    exit !(r <= 1.2) }' || status=1
}

grepBench="env LC_ALL=C grep -F $benchName"
grepRandom="env LC_ALL=C grep -F $randomName"
pair "user show, bench" 1.5 "$grepBench bench.user bench.allow" \
  "$ftpdconf" user show "$benchName" --users-file=bench.user --allow-file=bench.allow
pair "user show, random" 1.5 "$grepRandom random.user random.allow" \
  "$ftpdconf" user show "$randomName" --users-file=random.user --allow-file=random.allow
pair "user show, sorted" 1.5 "$grepRandom sorted.user random.allow" \
  "$ftpdconf" user show "$randomName" --users-file=sorted.user --allow-file=random.allow
pair "allow list USER, bench" 1.5 "$grepBench bench.user bench.allow" \
  "$ftpdconf" allow list "$benchName" --users-file=bench.user --allow-file=bench.allow
pair "allow list USER, random" 1.5 "$grepRandom random.user random.allow" \
  "$ftpdconf" allow list "$randomName" --users-file=random.user --allow-file=random.allow
pair "vfs access, bench" 1.5 "$grepBench bench.vfs bench.user" \
  "$ftpdconf" vfs access "$benchName" /dept3/team3/project3/a --vfs-file=bench.vfs --users-file=bench.user
pair "vfs access, deep" 1.5 "env LC_ALL=C grep -F $deepUser deep.vfs random.user" \
  "$ftpdconf" vfs access "$deepUser" "$deepPath" --vfs-file=deep.vfs --users-file=random.user
for shape in bench random sorted; do
  pair "user list, $shape" 2 "cut -d: -f1 $shape.user" "$ftpdconf" user list --users-file=$shape.user
  peakOfFile "user list, $shape" $shape.user
done
pair "user list --json, random" 2 "cut -d: -f1 random.user" \
  "$ftpdconf" user list --json --users-file=random.user
peakOfFile "user list --json, random" random.user
# Linear: the time of the whole file against a tenth of it.
tenth=$(for _ in $(seq "$runs"); do measure "$ftpdconf" user list --users-file=tenth.user | cut -d' ' -f1; done | median)
whole=$(for _ in $(seq "$runs"); do measure "$ftpdconf" user list --users-file=random.user | cut -d' ' -f1; done | median)
awk -v a="$whole" -v b="$tenth" 'BEGIN { r = a / b
  printf "%-26s %.2fx the time for 10x the users (<= 10.5 %s)\n", "user list, linear", r, (r <= 10.5 ? "met" : "NOT met")
  exit !(r <= 10.5) }' || status=1
pair "check, bench" 1.0 "env LC_ALL=C sort -u bench.vfs bench.user bench.allow" "$ftpdconf" check bench.ftpd
pair "check, random and deep" 1.0 "env LC_ALL=C sort -u deep.vfs random.user random.allow" \
  "$ftpdconf" check random.ftpd
pair "user show, small file" 2 "$core" "$ftpdconf" user show "$smallName" --users-file=small.user
printf "load after: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
