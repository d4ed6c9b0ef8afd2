#!/usr/bin/env bash
# The role sorrel.ftpd.server in a Debian 12 booted with systemd-nspawn: the package built by
# `make deb` installs, the service is installed without a display and started by systemd
# (Type=notify: active only once READY=1 came), the FTP server's program runs, a second play
# changes nothing, and `systemctl stop` ends every process of the service.
# Runs as root; the debootstrap tree is kept under /var/cache/ftpd-tools-tests.
# Usage: nspawn-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(realpath "$1")
build=$(realpath "$2")
here="$source_dir/tests/ansible/nspawn"
cache=${FTPD_TEST_CACHE:-/var/cache/ftpd-tools-tests}
fail() { echo "nspawn-test: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || { echo "nspawn-test: needs root (systemd-nspawn); skipped" >&2; exit 77; }
for tool in systemd-nspawn debootstrap nsenter ansible-galaxy; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/packages.txt)"
done
deb=$(ls -t "$build"/ftpd-tools_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no ftpd-tools_*.deb in $build: run make deb first"
tarball=$(ls -t "$build"/ansible/sorrel-ftpd-*.tar.gz 2>/dev/null | head -n 1)
[ -n "$tarball" ] || fail "no collection tarball in $build/ansible"
started=$(date +%s)

# What the package depends on goes into the cached tree, so that a run installs only ours.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g' | grep -v '^$' | sort | tr '\n' ' ')
tree=$("$here/make-rootfs.sh" "$cache" "$depends")
tree_ready=$(date +%s)

work=$(mktemp -d /var/tmp/ftpd-nspawn.XXXXXX)
machine="$work/machine"
nspawn_pid=""
overlay=false
cleanup() {
  if [ -n "$nspawn_pid" ] && kill -0 "$nspawn_pid" 2>/dev/null; then
    # SIGTERM asks the container's systemd to shut down cleanly.
    kill -TERM "$nspawn_pid" 2>/dev/null || true
    for _ in $(seq 1 60); do kill -0 "$nspawn_pid" 2>/dev/null || break; sleep 0.5; done
    kill -0 "$nspawn_pid" 2>/dev/null && kill -KILL "$nspawn_pid" 2>/dev/null || true
  fi
  $overlay && umount "$machine" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh machine over the cached tree: an overlay where the file system allows, else a copy.
mkdir -p "$machine" "$work/upper" "$work/overlay-work"
if mount -t overlay overlay -o "lowerdir=$tree,upperdir=$work/upper,workdir=$work/overlay-work" "$machine" 2>/dev/null; then
  overlay=true
else
  rmdir "$machine"
  cp -a "$tree" "$machine"
fi

# The package, the collection, the play and a stand-in for the FTP server (not ours): a
# program that starts a child of its own, as a server does, and says it runs.
cp "$deb" "$machine/root/ftpd-tools.deb"
ANSIBLE_COLLECTIONS_PATH="$machine/usr/share/ansible/collections" \
  ansible-galaxy collection install "$tarball" -p "$machine/usr/share/ansible/collections" --force >/dev/null
cp "$here/site.yml" "$machine/root/site.yml"
mkdir -p "$machine/srv/ftpharbor/root"
cat > "$machine/srv/ftpharbor/ftpharbor" <<'SH'
#!/bin/sh
echo $$ > /run/ftpharbor.pid
sleep 100000 &
echo $! > /run/ftpharbor-child.pid
wait
SH
chmod 0755 "$machine/srv/ftpharbor" "$machine/srv/ftpharbor/ftpharbor"
chown -R root:root "$machine/srv/ftpharbor"

systemd-nspawn --quiet --register=no --keep-unit -D "$machine" -M ftpd-test -b \
  > "$work/console.log" 2>&1 < /dev/null &
nspawn_pid=$!
# The container's systemd: the child of systemd-nspawn once it runs systemd (before, a
# helper of nspawn's own).
leader=""
for _ in $(seq 1 100); do
  leader=$(ps -o pid=,comm= --ppid "$nspawn_pid" | awk '$2 == "systemd" { print $1; exit }' || true)
  [ -n "$leader" ] && break
  kill -0 "$nspawn_pid" 2>/dev/null || { cat "$work/console.log" >&2; fail "systemd-nspawn ended"; }
  sleep 0.2
done
[ -n "$leader" ] || fail "the container did not start"
inside() {
  nsenter -t "$leader" -a -- /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 TERM=dumb "$@"
}
booted=false
for _ in $(seq 1 120); do
  state=$(inside systemctl is-system-running 2>/dev/null || true)
  case "$state" in running|degraded) booted=true; break ;; esac
  sleep 0.5
done
$booted || { cat "$work/console.log" >&2; fail "the container did not boot (state: ${state:-none})"; }
boot_done=$(date +%s)

play() {  # NAME: runs the play inside, output in $work/NAME.out
  set +e
  inside ansible-playbook -i localhost, -e ansible_python_interpreter=/usr/bin/python3 \
    /root/site.yml -v > "$work/$1.out" 2>&1
  status=$?
  set -e
}
recap() { awk -v key="$2" '$1 == "localhost" && $2 == ":" {
  for (i = 3; i <= NF; i++) { split($i, kv, "="); if (kv[1] == key) print kv[2] } }' "$work/$1.out"; }
alive() { inside test -d "/proc/$1"; }
journal() { inside journalctl --no-pager -u TaskKeeper.service -n 30 >&2 || true; }

play first
[ "$status" -eq 0 ] || { tail -60 "$work/first.out" >&2; journal; fail "the first play failed"; }
[ "$(recap first changed)" -gt 0 ] || fail "the first play changed nothing"
if grep -q 'Qz7-' "$work/first.out"; then fail "a password shows in the play's output"; fi
# Modules log their arguments to the journal: the password must not be among them.
inside journalctl --no-pager > "$work/journal.txt" || true
grep -q 'Invoked with' "$work/journal.txt" || fail "the journal holds no module's log line"
if grep -q 'Qz7-' "$work/journal.txt"; then fail "a password shows in the journal"; fi
inside dpkg-query -W -f='${Status}' ftpd-tools | grep -q 'install ok installed' || fail "the package is not installed"

# Type=notify: systemd makes the unit active only once the service host sent READY=1.
[ "$(inside systemctl show -P Type TaskKeeper.service)" = notify ] || fail "the unit is not Type=notify"
[ "$(inside systemctl is-active TaskKeeper.service)" = active ] || { journal; fail "TaskKeeper is not active"; }
[ "$(inside systemctl is-enabled TaskKeeper.service)" = enabled ] || fail "TaskKeeper is not enabled"
# The listed program runs, started by the service host.
# (/run is the container's own tmpfs: read inside.)
for _ in $(seq 1 50); do inside test -s /run/ftpharbor-child.pid && break; sleep 0.1; done
server_pid=$(inside cat /run/ftpharbor.pid 2>/dev/null || true)
child_pid=$(inside cat /run/ftpharbor-child.pid 2>/dev/null || true)
[ -n "$server_pid" ] && [ -n "$child_pid" ] || { journal; fail "ftpharbor did not run"; }
main_pid=$(inside systemctl show -P MainPID TaskKeeper.service)
for pid in "$main_pid" "$server_pid" "$child_pid"; do
  alive "$pid" || fail "process $pid of the service is not running"
done
inside grep -q ftpharbor "/proc/$server_pid/cmdline" || fail "PID $server_pid is not ftpharbor"
# The definition and the user are there, the password as given.
grep -q '^LISTEN_PORT=2121' "$machine/srv/ftpharbor/main.ftpd" || fail "the definition lacks the port"
grep -q '^alice:2:Qz7-alice-in-nspawn:staff:' "$machine/srv/ftpharbor/main.user" ||
  fail "alice is not in the users file as given"

# A second play changes nothing, and leaves the service running as it was.
play second
[ "$status" -eq 0 ] || { tail -60 "$work/second.out" >&2; fail "the second play failed"; }
[ "$(recap second changed)" -eq 0 ] || { grep -B2 -A8 '^changed' "$work/second.out" >&2; fail "the second play changed $(recap second changed) tasks"; }
[ "$(inside systemctl show -P MainPID TaskKeeper.service)" = "$main_pid" ] || fail "the second play restarted the service"

# systemctl stop ends every process of the service: the host, the server and its child.
inside systemctl stop TaskKeeper.service
[ "$(inside systemctl is-active TaskKeeper.service || true)" = inactive ] || { journal; fail "TaskKeeper did not stop cleanly"; }
for pid in "$main_pid" "$server_pid" "$child_pid"; do
  if alive "$pid"; then fail "process $pid of the service outlived systemctl stop"; fi
done
[ -z "$(inside systemctl show -P ControlGroup TaskKeeper.service)" ] || {
  procs=$(inside systemd-cgls --no-pager -u TaskKeeper.service 2>/dev/null | tail -n +2)
  [ -z "$procs" ] || fail "processes remain in the service's cgroup: $procs"; }

finished=$(date +%s)
echo "nspawn-test: Debian tree ready in $((tree_ready - started)) s, booted in $((boot_done - tree_ready)) s; role applied, service READY, stopped clean; second play changed 0; total $((finished - started)) s"
