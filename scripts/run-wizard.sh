#!/usr/bin/env bash
# Starts the wizard. With no display, serves it over VNC on a loopback port and says where.
set -euo pipefail
build=${1:-build}
wizard="$build/src/wizard/ftpdwizard"
if [ ! -x "$wizard" ]; then
  echo "ftpdwizard has not been built yet ($wizard is missing)." >&2
  exit 1
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$wizard"
fi
port=${VNC_PORT:-5900}
display=":$(( (port - 5900) + 90 ))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
x11vnc -display "$display" -localhost -rfbport "$port" -nopw -forever -quiet -bg \
  -o /tmp/ftpdwizard-vnc.log >/dev/null 2>&1
echo "No display found: the wizard is served over VNC at 127.0.0.1:$port (display $display)."
echo "Connect with a VNC viewer, e.g. 'vncviewer 127.0.0.1:$port'; from another machine, tunnel"
echo "it first: 'ssh -L $port:127.0.0.1:$port THIS-HOST'. Close the wizard to stop serving."
status=0
DISPLAY="$display" "$wizard" || status=$?
pkill -f "x11vnc -display $display" 2>/dev/null || true
exit $status
