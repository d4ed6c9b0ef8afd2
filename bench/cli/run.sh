#!/usr/bin/env bash
# ftpdconf on big files beside LC_ALL=C sort -u, in one run: a users file of 1,000,000
# records, an IP allowing file of 1,000,000 entries and virtual file system files of
# 100,000 mount lines, one with deep paths (USERS, ALLOW and MOUNTS change the sizes), then
# CSV import of 100,000 users (IMPORT).
#
# Each command runs RUNS times, each run paired with sort -u of the files the command
# reads (written to a file, as ftpdconf writes its own); the figures are medians and the
# ratio is command / sort -u, so a machine that slows down for a while slows both.
# Targets: changing commands no slower than sort -u (ratio <= 1), showing commands under
# half of it (< 0.5), each with a peak memory under 3 times the largest file it reads; the
# one-record changes of users, allow entries and mount lines, which stream their file, with a peak of at
# most 1.5 times that of `ftpdconf --version`, whatever the file's size. CSV import into the
# big users file at most 1.0 times sort -u of that file and the CSV, into an empty file at
# most 1.5 times sort -u of the CSV. The import's target is its speed; its peak, which holds
# every new record until the one write, is printed for the record.
set -euo pipefail
export LC_NUMERIC=C  # the clock reads with a point
build=$(cd "${1:?usage: run.sh BUILD-DIR}" && pwd)
ftpdconf="$build/src/cli/ftpdconf"
users=${USERS:-1000000}
allows=${ALLOW:-1000000}
mounts=${MOUNTS:-100000}
imports=${IMPORT:-100000}
runs=${RUNS:-5}
[ -x "$ftpdconf" ] || { echo "missing $ftpdconf (build the targets first)" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p data
for d in $(seq 0 199); do mkdir -p "data/disk$d"; done

# Names in no sorted order (i * 7919 mod a prime), CR LF line ends, as the tools write them.
awk -v n="$users" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "user%07d:2:pw%05d:group%03d:1:0:0:0:0:0:%d:0:note:eng\r\n", (i * 7919) % 1000003, i % 99991, i % 200, i
}' > big.user
awk -v n="$allows" -v u="$users" 'BEGIN {
  for (i = 0; i < n; i++)
    if (i % 100 == 0) printf "10.%d.%d.\r\n", int(i / 256) % 256, i % 256
    else printf "user%07d@192.%d.%d.%d\r\n", ((i % u) * 7919) % 1000003, int(i / 65536) % 256, int(i / 256) % 256, i % 256
}' > big.allow
awk -v n="$mounts" -v here="$work" 'BEGIN {
  printf "%s/data/disk0|/|default|default|754|r\r\n", here
  for (i = 1; i < n; i++)
    printf "%s/data/disk%d|/dept%d/team%d/project%d|user%07d|group%03d|7%d4|%s\r\n", here, i % 200, i % 20, i % 230, i, (i * 7919) % 1000003, i % 200, i % 8, (i % 3 ? "r" : "n")
}' > big.vfs
printf '[FTPD]\r\nVFSFILE=big.vfs\r\nUSRFILE=big.user\r\nIPFILE=big.allow\r\n' > big.ftpd
cp big.vfs hand.vfs
# Deep mount paths, 4-12 levels, in the order they were made.
awk -v n="$mounts" -v here="$work" 'BEGIN { srand(24)
  printf "%s/data/disk0|/|default|default|754|r\r\n", here
  for (i = 1; i < n; i++) {
    depth = 4 + int(rand() * 9); path = ""
    for (j = 0; j < depth; j++) path = path "/d" int(rand() * 40)
    printf "%s/data/disk%d|%s|user%07d|group%03d|7%d4|%s\r\n", here, i % 200, path, (i * 7919) % 1000003, i % 200, i % 8, (i % 3 ? "r" : "n")
  } }' > deep.vfs
# A user of each file, and a CSV of new users for the import.
someone=$(awk -F: 'NR == 500000 || NR == 1 { name = $1 } END { print name }' big.user)
someGroup=$(awk -F: 'NR == 2 { print $4 }' big.user)
awk -v n="$imports" 'BEGIN {
  print "name,level,password,group,account_allowed,download_limit,upload_limit,ratio,max_logins,ip_check_disabled,downloaded,uploaded,note,language"
  for (i = 0; i < n; i++)
    printf "new%07d,2,pw%d,group%03d,1,0,0,0,0,0,%d,0,imported,eng\r\n", (i * 7919) % 1000003, i, i % 200, i
}' > import.csv
printf 'name,level,password,group,account_allowed,download_limit,upload_limit,ratio,max_logins,ip_check_disabled,downloaded,uploaded,note,language\r\n' > empty.csv

files="--users-file=big.user --allow-file=big.allow"
vfsFiles="--vfs-file=big.vfs --users-file=big.user"

# "seconds peak-kilobytes" of one run; the command's output goes to a file. The seconds are
# read from bash's clock to the microsecond: time's own figure has two decimals, too coarse
# for commands of a few hundredths of a second.
measure() {
  local start=$EPOCHREALTIME end
  /usr/bin/time -o time.txt -f "%M" "$@" > out.txt 2> err.txt || true
  end=$EPOCHREALTIME
  printf "%s %s\n" "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')" \
    "$(tail -n 1 time.txt)"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

awk -F: 'NR % 100000 == 3 { print $1 }' big.user > renamed.txt
versionPeak=$(/usr/bin/time -f "%M" "$ftpdconf" --version 2>&1 >/dev/null | tail -n 1)
printf "load before: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf "ftpdconf --version: peak %.1f MB\n" "$(awk -v p="$versionPeak" 'BEGIN { print p / 1024 }')"
printf "%-22s %8s %8s %7s %9s %10s  %s\n" command "seconds" "sort -u" "ratio" "peak MB" "peak/file" target
status=0
# bench NAME KIND(one|change|show|import|import-empty) "FILES READ" "SORTED FILES" TEMPLATE
# The template's {i} is the run's number, so every run changes something new.
bench() {
  local name=$1 kind=$2 read=$3 sorted=$4 template=$5
  local largest=0 f size
  for f in $read; do size=$(stat -c %s "$f"); [ "$size" -gt "$largest" ] && largest=$size; done
  : > t.cmd; : > t.sort; : > t.ratio; : > t.peak
  for i in $(seq 1 "$runs"); do
    local cmd=${template//\{i\}/$i}
    read -r secs kb < <(measure sh -c "$cmd")
    read -r ssecs _ < <(measure sh -c "LC_ALL=C sort -u $sorted > sorted.txt")
    echo "$secs" >> t.cmd; echo "$ssecs" >> t.sort; echo "$kb" >> t.peak
    awk -v a="$secs" -v b="$ssecs" 'BEGIN { print (b > 0 ? a / b : 0) }' >> t.ratio
  done
  local mc ms mr peak
  mc=$(median < t.cmd); ms=$(median < t.sort); mr=$(median < t.ratio)
  peak=$(sort -g t.peak | tail -n 1)
  awk -v n="$name" -v k="$kind" -v c="$mc" -v s="$ms" -v r="$mr" -v p="$peak" -v l="$largest" \
      -v v="$versionPeak" 'BEGIN {
    limit = (k == "show") ? 0.5 : (k == "import-empty" ? 1.5 : 1)
    memory = (k == "one") ? p <= 1.5 * v : (k ~ /^import/ || p * 1024 < 3 * l)
    ok = r <= limit && memory
    printf "%-22s %8.3f %8.3f %7.2f %9.1f %10.2f  %s%s %s\n", n, c, s, r, p / 1024, p * 1024 / l,
           (k == "show" ? "< 0.5" : "<= " limit), (k == "one" ? ", peak <= 1.5x --version" : ""),
           ok ? "met" : "NOT met"
    exit !ok
  }' || status=1
}

bench "user add" one "big.user" "big.user" \
  "$ftpdconf user add added{i} --no-password --users-file=big.user"
bench "user update" one "big.user" "big.user" \
  "$ftpdconf user update $someone --note run{i} --users-file=big.user"
bench "user delete" one "big.user" "big.user" \
  "$ftpdconf user delete added{i} --users-file=big.user"
bench "user rename" one "big.user big.allow big.vfs" "big.user big.allow big.vfs" \
  "$ftpdconf user rename \$(sed -n {i}p renamed.txt) renamed{i} $files --vfs-file=big.vfs"
bench "user show" show "big.user big.allow" "big.user big.allow" \
  "$ftpdconf user show $someone $files"
bench "allow add" one "big.user big.allow" "big.user big.allow" \
  "$ftpdconf allow add $someone 10.250.{i}.1 $files"
bench "allow delete" one "big.user big.allow" "big.user big.allow" \
  "$ftpdconf allow delete $someone 10.250.{i}.1 $files"
bench "allow list USER" show "big.user big.allow" "big.user big.allow" \
  "$ftpdconf allow list $someone $files"
# The first add meets the file as generated, in no order the editor writes (sorted
# outside memory); the later ones the order the editor leaves.
bench "vfs add" one "big.vfs big.user" "big.vfs big.user" \
  "$ftpdconf vfs add $work/data/disk1 /bench{i} --owner $someone --group $someGroup $vfsFiles"
bench "vfs update" one "big.vfs" "big.vfs" \
  "$ftpdconf vfs update /bench{i} --permissions 700 $vfsFiles"
bench "vfs delete" one "big.vfs" "big.vfs" \
  "$ftpdconf vfs delete /bench{i} $vfsFiles"
# Every run the first change of a file written by hand (a fresh copy, the copy in the
# figure), sorted outside memory: the bench's shape and deep paths.
bench "vfs add, by hand" one "hand.vfs" "hand.vfs" \
  "cp hand.vfs changed.vfs && $ftpdconf vfs add $work/data/disk1 /bench{i} --vfs-file=changed.vfs --no-users-file"
bench "vfs add, by hand, deep" one "deep.vfs" "deep.vfs" \
  "cp deep.vfs changed.vfs && $ftpdconf vfs add $work/data/disk1 /bench{i} --vfs-file=changed.vfs --no-users-file"
# The deep file in the editor's order, as the last change left it.
bench "vfs add, deep" one "changed.vfs" "changed.vfs" \
  "$ftpdconf vfs add $work/data/disk1 /deep{i} --vfs-file=changed.vfs --no-users-file"
bench "vfs update, deep" one "changed.vfs" "changed.vfs" \
  "$ftpdconf vfs update /deep{i} --permissions 700 --vfs-file=changed.vfs --no-users-file"
bench "vfs delete, deep" one "changed.vfs" "changed.vfs" \
  "$ftpdconf vfs delete /deep{i} --vfs-file=changed.vfs --no-users-file"
bench "vfs list" show "big.vfs" "big.vfs" \
  "$ftpdconf vfs list $vfsFiles"
bench "vfs access" show "big.vfs big.user" "big.vfs big.user" \
  "$ftpdconf vfs access $someone /dept3/team3/project3/a $vfsFiles"
bench "check" change "big.ftpd big.vfs big.user big.allow" "big.vfs big.user big.allow" \
  "$ftpdconf check big.ftpd"
# Into the big users file (a fresh copy each run, the copy in the figure): sort -u reads
# both inputs.
bench "user import" import "big.user import.csv" "big.user import.csv" \
  "cp big.user imported.user && $ftpdconf user import import.csv --users-file=imported.user"
# Into an empty file, each run a new one.
bench "user import (empty)" import-empty "import.csv" "import.csv" \
  "rm -f imported.user && $ftpdconf user import import.csv --users-file=imported.user"
printf "load after: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf "files: %s users (%s MB), %s allow entries (%s MB), %s mount lines (%s MB); CSV import of %s users\n" \
  "$users" "$(($(stat -c %s big.user) / 1048576))" "$allows" "$(($(stat -c %s big.allow) / 1048576))" \
  "$mounts" "$(($(stat -c %s big.vfs) / 1048576))" "$imports"
exit $status
