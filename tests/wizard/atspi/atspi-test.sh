#!/usr/bin/env bash
# Runs controls_keep_names.py against the built ftpdwizard on a display of its own (Xvfb)
# and a D-Bus session of its own, whose accessibility bus the session starts on demand.
# Exit 77 (skipped) when the tools are missing; they come with scripts/packages.txt.
set -uo pipefail
script=$(realpath "$1")
wizard=$(realpath "$2")
python=/usr/bin/python3  # Debian's, which holds python3-pyatspi
for tool in Xvfb dbus-run-session "$python"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 77; }

work=$(mktemp -d)
xvfb=
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/server" "$work/root" "$work/runtime"
chmod 700 "$work/runtime"
printf 'alice:2:pw:staff:1:0:0:0:0:0:0:0::default\r\n' >"$work/server/site.user"
printf 'alice@192.0.2.\r\n' >"$work/server/site.allow"

# Xvfb picks a free display and writes its number to the descriptor. -noreset: the
# accessibility bus launcher connects and leaves again, and a server resetting after its
# last client refused the wizard that connected in that moment.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
display=$(cat "$work/display")

# The wizard's registry file is looked for under a root of the test's own.
DISPLAY=:$display TASKKEEPER_ROOT=$work/root XDG_RUNTIME_DIR=$work/runtime \
    LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE= \
    dbus-run-session -- "$python" "$script" "$wizard" "$work/server" 2> >(grep -v 'fd limit' >&2)
