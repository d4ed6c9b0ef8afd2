#!/usr/bin/env bash
# sorrel.ftpd.ftpd_state under ansible-playbook on five local hosts: the first run changes
# each, the second nothing (no inode or mtime moves), --check --diff after one host's
# change shows that host alone and writes nothing, a state ftpdconf refuses fails that host
# with ftpdconf's message and writes nothing there, and no password shows with -vvv.
# Usage: state-test.sh SOURCE_DIR FTPDCONF
set -euo pipefail
source_dir=$(realpath "$1")
ftpdconf=$(realpath "$2")
here="$source_dir/tests/ansible/state"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=play-support.sh
source "$source_dir/tests/ansible/play-support.sh"
make_inventory 5
write_vars() {  # HOST N [ALICE_LEVEL] [BAD_KEY]
  cat > "$work/host_vars/$1.yml" <<VARS
server_dir: $work/servers/$1
server_name: ftp$2
number: $((10#$2))
listen_port: $((2100 + 10#$2))
alice_password: "Qz7-alice-state-$2"
alice_level: ${3:-normal}
bad_key: ${4:-false}
VARS
  mkdir -p "$work/servers/$1/root" "$work/servers/$1/pub"
}
for n in $(seq -f %02g 1 5); do write_vars "host$n" "$n"; done
cp "$here/site.yml" "$here/server-state.yml.j2" "$work/"

play first "$work/site.yml" -vvv
[ "$status" -eq 0 ] || { tail -40 "$work/first.out" >&2; fail "the first run failed"; }
[ "$(changed_hosts first)" -eq 5 ] || fail "the first run changed $(changed_hosts first) hosts, not 5"
no_password_in "$work/first.out" "$work/ansible.log"
grep -q '^alice:[0-9]*:Qz7-alice-state-02:' "$work/servers/host02/"*.user || fail "alice's password is not in host02's users file"

before=$(snapshot)
play second "$work/site.yml"
[ "$status" -eq 0 ] || { tail -40 "$work/second.out" >&2; fail "the second run failed"; }
[ "$(changed_hosts second)" -eq 0 ] || fail "the second run changed $(changed_hosts second) hosts"
[ "$(snapshot)" = "$before" ] || fail "the second run touched files"

write_vars host03 03 super
play check "$work/site.yml" --check --diff
[ "$status" -eq 0 ] || { tail -40 "$work/check.out" >&2; fail "the check run failed"; }
[ "$(changed_hosts check)" -eq 1 ] && [ "$(recap check host03 changed)" -eq 1 ] || fail "the check run did not change host03 alone"
if grep -E '^(\+\+\+|---) ' "$work/check.out" | grep -v "/servers/host03/"; then fail "the check run shows other hosts' diffs"; fi
grep -q '^+alice:1:\*\*\*:' "$work/check.out" || fail "the check run shows no diff of alice's level"
[ "$(snapshot)" = "$before" ] || fail "the check run wrote files"
no_password_in "$work/check.out"

write_vars host04 04 super true
play bad "$work/site.yml"
[ "$status" -ne 0 ] || fail "the run with a bad state succeeded"
[ "$(recap bad host04 failed)" -eq 1 ] || fail "host04 did not fail"
grep -q 'colour' "$work/bad.out" || fail "ftpdconf's message naming the unknown key is not in the output"
[ "$(recap bad host03 changed)" -eq 1 ] || fail "host03's change was not made beside the failed host"
[ "$(snapshot | grep '^\./host04/')" = "$(grep '^\./host04/' <<< "$before")" ] || fail "files of the failed host04 were written"
no_password_in "$work/bad.out" "$work/ansible.log"
echo "state-test: 5 hosts from their state; second run changed 0; check and a refused state as expected"
