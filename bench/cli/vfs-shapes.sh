#!/usr/bin/env bash
# vfs-shapes.sh OLD-FTPDCONF: writes shapes of virtual file system files into the current
# folder for same-bytes.sh, each NAME.vfs with a small NAME.user beside it: the order the
# editor writes (made by OLD's editor) and the order of a file written by hand, CR LF and
# LF ends, no last line end, empty and repeated lines, an over-long line, letter case that
# only the tie-break orders, deep paths, 10,000 and 100,000 lines, an empty file.
set -euo pipefail
old=${1:?usage: vfs-shapes.sh OLD-FTPDCONF}
here=$(pwd)
users() { printf 'u1:2:pw:g:1:0:0:0:0:0:0:0:n:eng\r\nu2:2:pw:h:1:0:0:0:0:0:0:0:n:eng\r\nu3:2:pw:g:1:0:0:0:0:0:0:0:n:eng\r\n' > "$1.user"; }
mounts() {  # mounts N DEPTH: lines in the order they were made
  awk -v n="$1" -v deep="$2" -v here="$here" 'BEGIN { srand(7)
    printf "%s|/|default|default|754|r\r\n", here
    for (i = 1; i < n; i++) {
      path = "/dept" (i % 20) "/p" i
      if (deep) { path = ""; d = 4 + int(rand() * 9); for (j = 0; j < d; j++) path = path "/d" int(rand() * 40); path = path "/" i }
      printf "%s/sub%d|%s|u%d|g|7%d4|%s\r\n", here, (i * 7919) % 1000, path, 1 + i % 3, i % 8, (i % 3 ? "r" : "n")
    } }'
}
# The editor's order: what OLD writes after any change.
editorOrder() {
  cp "$1" "$2" && "$old" vfs add "$here" /editor-order --vfs-file="$2" --no-users-file >/dev/null 2>&1 || true
}
mounts 10 0 > hand10.vfs
mounts 10000 0 > hand10k.vfs
mounts 100000 0 > hand100k.vfs
mounts 10000 1 > handdeep.vfs
for s in hand10 hand10k hand100k handdeep; do editorOrder "$s.vfs" "${s/hand/editor}.vfs"; done
tr -d '\r' < editor10k.vfs > lf10k.vfs
head -c -2 editor10.vfs > noend10.vfs
awk '{ print } NR % 3 == 0 { printf "\r\n\n" }' editor10.vfs > empties10.vfs
awk '{ print } NR == 4 { print }' editor10.vfs > repeats10.vfs
{ head -n 3 editor10.vfs; printf '%s|/long|u1|g|754|r\r\n' "$(printf 'x%.0s' $(seq 1 600))"; tail -n +4 editor10.vfs; } > long10.vfs
printf '%s|/A|u1|g|754|r\r\n%s|/a|u1|g|754|r\r\n%s|/B|u1|g|754|r\r\n' "$here" "$here" "$here" > case.vfs
editorOrder case.vfs casesorted.vfs
: > empty.vfs
printf '%s|/|default|default|754|r\r\n' "$here" > root.vfs
for f in *.vfs; do users "${f%.vfs}"; done
echo "shapes: $(ls *.vfs | tr '\n' ' ')"
