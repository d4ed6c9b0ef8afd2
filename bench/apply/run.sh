#!/usr/bin/env bash
# ftpdconf apply of a 10,000-user state (USERS changes the size) onto a server already in
# that state, beside LC_ALL=C sort -u of its users file; then a check that such a run
# writes nothing (same inode, same modification time for every file).
#
# The state is the server's own export (export-state), each user with every field, an
# allowed address and the mount points, as a fleet's playbook would hand it over: as YAML,
# and as the JSON that the collection's ftpd_state module writes. Each run is paired with
# sort -u; the figures are medians, the ratio apply / sort -u.
# Target: ratio < 1.0. Memory is printed for the record.
set -euo pipefail
export LC_NUMERIC=C
build=$(cd "${1:?usage: run.sh BUILD-DIR}" && pwd)
ftpdconf="$build/src/cli/ftpdconf"
users=${USERS:-10000}
runs=${RUNS:-7}
[ -x "$ftpdconf" ] || { echo "missing $ftpdconf (build the targets first)" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/srv/pub"
cd "$work/srv"
"$ftpdconf" design --server-name main --root-directory "$work/srv/pub" --users-file main.user \
  --allow-file main.allow --vfs-file main.vfs > /dev/null
# Users in no sorted order, with notes, CR LF as the tools write them; one address each.
awk -v n="$users" 'BEGIN {
  print "name,level,password,group,account_allowed,download_limit,upload_limit,ratio,max_logins,ip_check_disabled,downloaded,uploaded,note,language"
  for (i = 0; i < n; i++)
    printf "user%07d,2,pw%d,group%03d,1,0,0,0,0,0,%d,0,a note for user %d,eng\r\n", (i * 7919) % 1000003, i, i % 200, i, i
}' > users.csv
"$ftpdconf" user import users.csv --users-file main.user > /dev/null
awk -F: '{ printf "%s@10.%d.%d.%d\r\n", $1, int(NR / 65536) % 256, int(NR / 256) % 256, NR % 256 }' main.user > main.allow
for d in $(seq 1 20); do mkdir -p "pub/d$d"; "$ftpdconf" vfs add "$work/srv/pub/d$d" "/d$d" \
  --owner default --group default --vfs-file main.vfs --users-file main.user > /dev/null; done
"$ftpdconf" export-state main.ftpd > state.yaml
python3 -c 'import json, sys, yaml; json.dump(yaml.safe_load(sys.stdin), sys.stdout, indent=1)' \
  < state.yaml > state.json
cd "$work"

measure() {
  local start=$EPOCHREALTIME end
  /usr/bin/time -o time.txt -f "%M" "$@" > out.txt 2> err.txt || true
  end=$EPOCHREALTIME
  printf "%s %s\n" "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')" \
    "$(tail -n 1 time.txt)"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
stamps() { stat -c '%n %i %Y.%y' srv/*.ftpd srv/*.user srv/*.allow srv/*.vfs srv/ftpharbor.startup; }

"$ftpdconf" apply srv/state.yaml > /dev/null  # the first run may tidy; the figures are for the second
stamps > before.txt
status=0
printf "load: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-34s %8s %8s %7s %9s  %s\n" command seconds "sort -u" ratio "peak MB" target
for kind in yaml json; do
  : > t.cmd; : > t.sort; : > t.ratio; : > t.peak
  for i in $(seq 1 "$runs"); do
    read -r secs kb < <(measure "$ftpdconf" apply "srv/state.$kind")
    read -r ssecs _ < <(measure sh -c "LC_ALL=C sort -u srv/main.user > sorted.txt")
    echo "$secs" >> t.cmd; echo "$ssecs" >> t.sort; echo "$kb" >> t.peak
    awk -v a="$secs" -v b="$ssecs" 'BEGIN { print (b > 0 ? a / b : 0) }' >> t.ratio
  done
  awk -v c="$(median < t.cmd)" -v s="$(median < t.sort)" -v r="$(median < t.ratio)" \
      -v p="$(sort -g t.peak | tail -n 1)" -v n="$users" -v k="$kind" 'BEGIN {
    printf "%-34s %8.3f %8.3f %7.2f %9.1f  < 1.0 %s\n", "apply " n " users (" k "), unchanged", c, s, r,
           p / 1024, r < 1 ? "met" : "NOT met"
    exit !(r < 1)
  }' || status=1
done
# The floor under every command: the program's own start.
: > t.ratio
for i in $(seq 1 "$runs"); do
  read -r secs _ < <(measure "$ftpdconf" --version)
  read -r ssecs _ < <(measure sh -c "LC_ALL=C sort -u srv/main.user > sorted.txt")
  awk -v a="$secs" -v b="$ssecs" 'BEGIN { print (b > 0 ? a / b : 0) }' >> t.ratio
done
printf "%-34s %26.2f  (the start alone)\n" "ftpdconf --version" "$(median < t.ratio)"
"$ftpdconf" apply srv/state.json > last-json.txt
"$ftpdconf" apply srv/state.yaml > last.txt
stamps > after.txt
if cmp -s before.txt after.txt && grep -q "in this state already" last.txt &&
    grep -q "in this state already" last-json.txt; then
  echo "second run: wrote nothing (same inode and modification time for every file)"
else
  echo "second run: WROTE something"; diff before.txt after.txt || true; status=1
fi
printf "state: %s users, %s KB (JSON %s KB); users file %s KB\n" "$users" \
  "$(($(stat -c %s srv/state.yaml) / 1024))" "$(($(stat -c %s srv/state.json) / 1024))" \
  "$(($(stat -c %s srv/main.user) / 1024))"
exit $status
