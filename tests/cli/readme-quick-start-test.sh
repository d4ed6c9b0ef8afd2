#!/usr/bin/env bash
# Runs every line of the README's ftpdconf quick start, in a fresh folder, with the built
# ftpdconf: each must succeed, and the server it makes must pass ftpdconf's own check.
set -uo pipefail
readme=$(realpath "$1")
ftpdconf=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/server"
ln -s "$ftpdconf" "$work/bin/ftpdconf"
export PATH=$work/bin:$PATH

mapfile -t lines < <(sed -n '/<!-- quick start/,/<!-- end of quick start -->/p' "$readme" |
                     sed -n '/^```sh$/,/^```$/{/^```/d;p}')
if ((${#lines[@]} != 5)); then
    echo "FAIL: the quick start has ${#lines[@]} lines, not five"
    exit 1
fi
cd "$work/server"
for line in "${lines[@]}"; do
    echo "\$ $line"
    if ! bash -c "$line"; then
        echo "FAIL: the quick start line failed: $line"
        exit 1
    fi
done
for file in main.ftpd main.vfs default.user default.allow ftpharbor.startup; do
    [[ -s $file ]] || { echo "FAIL: the quick start wrote no $file"; exit 1; }
done
grep -q '^alice:[0-9]*:s3cret:' default.user || {
    echo "FAIL: alice's password did not reach the users file"; exit 1; }
grep -qx $'alice@192.0.2.10\r' default.allow || { echo "FAIL: alice's address is missing"; exit 1; }
# "May connect from one address" holds only while the server checks client addresses.
grep -qx $'IPCHK=1\r' main.ftpd || {
    echo "FAIL: the server does not check client addresses, so the allow entry is ignored"; exit 1; }
echo "every line of the quick start ran"
