#!/usr/bin/env bash
# same-bytes.sh OLD-FTPDCONF NEW-FTPDCONF USERS-FILE...: runs the one-record changes (user
# add, update, delete, rename; allow add, delete; vfs add, update, delete) with two builds
# of ftpdconf, each on its
# own copy of every users file (with FILE.allow and FILE.vfs beside it when there are), and
# fails when the files they leave, their output, their status or the files' modes differ.
# For a change of how the commands write: every byte must stay what the old build wrote.
# bench/readers/shapes.sh makes the big shapes, bench/cli/vfs-shapes.sh those of mount lines.
set -uo pipefail
old=${1:?usage: same-bytes.sh OLD NEW USERS-FILE...} new=${2:?usage: same-bytes.sh OLD NEW USERS-FILE...}
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0 runs=0
for shape in "$@"; do
  base=${shape%.user}
  # The first user, and the third, which the list puts elsewhere.
  first=$(head -c 1000000 "$shape" | tr -d '\r' | awk -F: 'NF { print $1; exit }')
  third=$(head -c 1000000 "$shape" | tr -d '\r' | awk -F: 'NF { n++ } n == 3 { print $1; exit }')
  first=${first:-nobody} third=${third:-$first}
  long=$(printf 'y%.0s' $(seq 1 500))
  # The virtual paths of the first, third and last mount line, and a folder that exists.
  vpaths=$( ( [ -f "$base.vfs" ] && cat "$base.vfs" || printf '/a|/|u|g|754|r\n/b|/b|u|g|754|r\n' ) |
    tr -d '\r' | awk -F'|' 'NF { n++; if (n == 1) a = $2; if (n == 3) b = $2; c = $2 }
      END { print (a == "" ? "/" : a), (b == "" ? "/b" : b), (c == "" ? "/b" : c) }')
  read -r vfirst vthird vlast <<< "$vpaths"
  dir=$(cd "$(dirname "$shape")" && pwd)
  while IFS= read -r cmd; do
    for which in old new; do
      d="$work/$which"
      rm -rf "$d" && mkdir -p "$d"
      cp "$shape" "$d/f.user" && chmod 600 "$d/f.user"
      if [ -f "$base.allow" ]; then cp "$base.allow" "$d/f.allow"; else
        printf 'x@1.2.3.4\r\n%s@10.0.0.1\n\r\n172.0.1.\r\n%s@10.0.0.1' "$third" "$third" > "$d/f.allow"; fi
      if [ -f "$base.vfs" ]; then cp "$base.vfs" "$d/f.vfs"; else
        printf '/a|/|%s|g|754|r\r\n/b|/b|%s|g|754|r\n' "$third" "$third" > "$d/f.vfs"; fi
      bin=$old; [ "$which" = new ] && bin=$new
      (cd "$d" && eval "$bin $cmd" > out.txt 2> err.txt; echo $? > status.txt)
      # A file found alone in the folder is named by its full path, which holds the copy's.
      sed -i "s|$d|FOLDER|g" "$d/out.txt" "$d/err.txt"
      stat -c '%a' "$d/f.user" "$d/f.allow" "$d/f.vfs" > "$d/modes.txt"
    done
    runs=$((runs + 1))
    for f in f.user f.allow f.vfs out.txt err.txt status.txt modes.txt; do
      if ! cmp -s "$work/old/$f" "$work/new/$f"; then
        echo "DIFFERENT $shape: $cmd: $f"
        fail=1
      fi
    done
  done <<COMMANDS
user add newbie --no-password --users-file=f.user
user add $first --no-password --users-file=f.user
user add $third --no-password --replace --note x --users-file=f.user
user update $third --note changed --users-file=f.user
user update $first --level guest --users-file=f.user
user update $third --users-file=f.user
user update $third --group 'g ' --users-file=f.user
user delete $third --users-file=f.user --allow-file=f.allow --vfs-file=f.vfs
user delete $first --with-addresses --users-file=f.user --allow-file=f.allow --vfs-file=f.vfs
user delete nobody --users-file=f.user
user update $third --note d --diff --users-file=f.user
user add newbie --no-password --check --users-file=f.user
user rename $third zed --users-file=f.user --allow-file=f.allow --vfs-file=f.vfs
user rename $first $third --users-file=f.user --allow-file=f.allow --vfs-file=f.vfs
user rename $third $long --users-file=f.user --allow-file=f.allow --vfs-file=f.vfs
allow add $third 10.9.9.9 --users-file=f.user --allow-file=f.allow
allow add $third 10.0.0.1 --users-file=f.user --allow-file=f.allow
allow delete $third 10.0.0.1 --users-file=f.user --allow-file=f.allow
allow delete $third 10.9.9.9 --users-file=f.user --allow-file=f.allow
allow delete $third 172.0.1. --users-file=f.user --allow-file=f.allow
vfs add $dir /new --vfs-file=f.vfs --no-users-file
vfs add / /new --owner $third --group g --permissions 700 --no-inherit --vfs-file=f.vfs --users-file=f.user
vfs add $dir /new --owner nobody-here --vfs-file=f.vfs --users-file=f.user
vfs add $dir /new --group nobody-here --vfs-file=f.vfs --users-file=f.user
vfs add $dir $vthird --vfs-file=f.vfs --no-users-file
vfs add /no/such/folder /new --vfs-file=f.vfs --no-users-file
vfs add $dir relative --vfs-file=f.vfs --no-users-file
vfs add $dir '/a|b' --vfs-file=f.vfs --no-users-file
vfs add $dir /new --owner $long --vfs-file=f.vfs --no-users-file
vfs add $dir /new --permissions 9 --vfs-file=f.vfs --no-users-file
vfs add $dir /new --check --vfs-file=f.vfs --no-users-file
vfs add $dir /new --diff --vfs-file=f.vfs --no-users-file
vfs add $dir /new --json --vfs-file=f.vfs --no-users-file
vfs update $vthird --permissions 700 --vfs-file=f.vfs --no-users-file
vfs update $vfirst --permissions 711 --vfs-file=f.vfs --no-users-file
vfs update $vlast --physical-path / --owner default --group default --vfs-file=f.vfs --no-users-file
vfs update $vthird --virtual-path /moved --owner $third --vfs-file=f.vfs --users-file=f.user
vfs update $vthird --virtual-path $vlast --vfs-file=f.vfs --no-users-file
vfs update $vthird --vfs-file=f.vfs --no-users-file
vfs update $vthird --inherit --vfs-file=f.vfs --no-users-file
vfs update $vthird --owner nobody-here --vfs-file=f.vfs --users-file=f.user
vfs update / --virtual-path /x --vfs-file=f.vfs --no-users-file
vfs update / --physical-path $dir --vfs-file=f.vfs --no-users-file
vfs update /none --permissions 700 --vfs-file=f.vfs --no-users-file
vfs update $vthird --physical-path /no/such/folder --vfs-file=f.vfs --no-users-file
vfs update $vthird --permissions 701 --diff --vfs-file=f.vfs --no-users-file
vfs update $vthird --permissions 701 --json --check --vfs-file=f.vfs --no-users-file
vfs delete $vthird --vfs-file=f.vfs --no-users-file
vfs delete $vfirst --vfs-file=f.vfs --no-users-file
vfs delete $vlast --vfs-file=f.vfs --no-users-file
vfs delete / --vfs-file=f.vfs --no-users-file
vfs delete /none --vfs-file=f.vfs --no-users-file
vfs delete $vthird --diff --vfs-file=f.vfs --no-users-file
vfs delete $vthird --json --vfs-file=f.vfs --no-users-file
COMMANDS
done
echo "$runs runs, $([ $fail = 0 ] && echo "every byte the same" || echo "some DIFFERENT")"
exit $fail
