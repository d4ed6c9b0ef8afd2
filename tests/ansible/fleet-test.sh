#!/usr/bin/env bash
# The collection under Debian's ansible-playbook on twenty hosts simulated on this machine
# (local connection, each host its own server folder and variables):
#   0. --check --diff on new servers says every task would change, and writes nothing;
#   1. the first run changes all twenty, and no password shows, even with -vvv;
#   2. the second run changes nothing and leaves every file's inode and mtime alone;
#   3. --check --diff after one host's variables changed shows that host's diff alone and
#      writes nothing;
#   4. a host whose value ftpdconf refuses fails with ftpdconf's message, nothing is written
#      there, and the other hosts go on;
#   5. arguments Ansible refuses fail with Ansible's own messages.
# Usage: fleet-test.sh SOURCE_DIR FTPDCONF
set -euo pipefail
source_dir=$(realpath "$1")
ftpdconf=$(realpath "$2")
here="$source_dir/tests/ansible/fleet"
command -v ansible-playbook >/dev/null || { echo "fleet-test: ansible-playbook is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=play-support.sh
source "$source_dir/tests/ansible/play-support.sh"
make_inventory 20
write_vars() {  # HOST N [LISTEN_PORT] [ALICE_LEVEL] [ALICE_GROUP] [ALICE_ADDRESSES]
  cat > "$work/host_vars/$1.yml" <<VARS
server_dir: $work/servers/$1
server_name: ftp$2
listen_port: ${3:-$((2100 + 10#$2))}
alice_password: "Qz7-alice-secret-$2"
bob_password: "Qz7-bob-secret-$2"
alice_level: ${4:-normal}
alice_group: "${5:-staff}"
alice_addresses: ${6:-[192.0.2.$((10#$2)), 198.51.100.$((10#$2))]}
VARS
  mkdir -p "$work/servers/$1/root" "$work/servers/$1/pub"
}
for n in $(seq -f %02g 1 20); do write_vars "host$n" "$n"; done
cp "$here/site.yml" "$work/site.yml"

# 0. Check mode on new servers: every task would change, and nothing is written.
play fresh-check "$work/site.yml" --check --diff --limit host01,host02
[ "$status" -eq 0 ] || { tail -40 "$work/fresh-check.out" >&2; fail "the check run on new servers failed"; }
[ "$(recap fresh-check host01 changed)" -eq 5 ] || fail "the check run on a new server changed $(recap fresh-check host01 changed) tasks, not 5"
[ -z "$(snapshot)" ] || fail "the check run on new servers wrote $(snapshot)"
no_password_in "$work/fresh-check.out"

# 1. First run, with -vvv: every host changes.
play first "$work/site.yml" -vvv
[ "$status" -eq 0 ] || { tail -40 "$work/first.out" >&2; fail "the first run failed"; }
first=$seconds
[ "$(changed_hosts first)" -eq 20 ] || fail "the first run changed $(changed_hosts first) hosts, not 20"
for h in "${hosts[@]}"; do
  [ "$(recap first "$h" changed)" -eq 5 ] || fail "the first run changed $(recap first "$h" changed) tasks on $h, not 5"
done
no_password_in "$work/first.out" "$work/ansible.log"
# The passwords did reach the users files.
grep -q '^alice:[0-9]*:Qz7-alice-secret-03:' "$work/servers/host03/main.user" || fail "alice's password is not in host03's users file"
[ -f "$work/servers/host03/main.allow" ] && grep -q '/pub|alice|staff|764' "$work/servers/host03/main.vfs" ||
  fail "host03's allow or vfs file lacks what the play gave"

# 2. Second run: nothing changes, not even an inode or an mtime.
before=$(snapshot)
play second "$work/site.yml"
[ "$status" -eq 0 ] || { tail -40 "$work/second.out" >&2; fail "the second run failed"; }
second=$seconds
[ "$(changed_hosts second)" -eq 0 ] || fail "the second run changed $(changed_hosts second) hosts"
[ "$(snapshot)" = "$before" ] || { diff <(echo "$before") <(snapshot) >&2; fail "the second run touched files"; }

# 3. One host's variables change: --check --diff shows its diff alone and writes nothing.
write_vars host07 07 2999 super
play check "$work/site.yml" --check --diff
[ "$status" -eq 0 ] || { tail -40 "$work/check.out" >&2; fail "the check run failed"; }
check=$seconds
[ "$(recap check host07 changed)" -eq 2 ] || fail "the check run changed $(recap check host07 changed) tasks on host07, not 2"
[ "$(changed_hosts check)" -eq 1 ] || fail "the check run changed $(changed_hosts check) hosts, not 1"
grep -q '^+LISTEN_PORT=2999' "$work/check.out" || fail "the check run shows no diff of host07's port"
grep -q '^+alice:1:\*\*\*:' "$work/check.out" || fail "the check run shows no diff of alice's level (password as ***)"
if grep -E '^(\+\+\+|---) ' "$work/check.out" | grep -v "/servers/host07/"; then
  fail "the check run shows diffs of other hosts"
fi
[ "$(snapshot)" = "$before" ] || fail "the check run wrote files"
no_password_in "$work/check.out"

# 4. Values ftpdconf refuses: a group on host05; on host09 a bad address after a good new
# one, which must not be written either. Each fails with ftpdconf's message, the others go on.
write_vars host05 05 "" "" "st:aff"
write_vars host09 09 "" "" "" "[203.0.113.9, 192.0.2.300]"
failed_before=$(snapshot | grep -E '^\./host0[59]/')
play bad "$work/site.yml" --diff
[ "$status" -ne 0 ] || fail "the run with bad hosts succeeded"
[ "$(recap bad host05 failed)" -eq 1 ] && [ "$(recap bad host09 failed)" -eq 1 ] || fail "host05 or host09 did not fail"
grep -q 'The group must not contain' "$work/bad.out" || fail "ftpdconf's message about the group is not in the output"
grep -q 'The address .192.0.2.300. is neither' "$work/bad.out" || fail "ftpdconf's message about the address is not in the output"
for h in "${hosts[@]}"; do
  case "$h" in host05|host09) continue ;; esac
  [ "$(recap bad "$h" failed)" -eq 0 ] || fail "$h failed too"
  [ "$(recap bad "$h" ok)" -eq 5 ] || fail "$h did not run every task"
done
[ "$(recap bad host07 changed)" -eq 2 ] || fail "host07's change was not made beside the failed hosts"
[ "$(snapshot | grep -E '^\./host0[59]/')" = "$failed_before" ] || fail "files of a failed host were written"
no_password_in "$work/bad.out" "$work/ansible.log"

# 5. Arguments Ansible refuses.
mkdir -p "$work/scratch"
play arguments "$here/bad-arguments.yml" -e "scratch=$work/scratch"
[ "$status" -eq 0 ] || { tail -40 "$work/arguments.out" >&2; fail "the argument checks failed"; }
[ -z "$(ls -A "$work/scratch")" ] || fail "a refused module wrote files"

echo "fleet-test: 20 hosts; first run ${first} s, changed $(changed_hosts first); second run ${second} s, changed $(changed_hosts second); --check --diff ${check} s, changed $(changed_hosts check) (host07)"
