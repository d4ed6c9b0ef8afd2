#!/usr/bin/env bash
# Installs the Debian package built by `make deb`, tries it, and removes it again:
# the programs must land in their folder with their links, ftpdconf must design a server
# and find nothing wrong in it, and purging must leave nothing behind.
set -euo pipefail
build=${1:-build}
# The package `make deb` has just built: the newest one.
deb=$(ls -t "$build"/ftpd-tools_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  echo "package-check: no ftpd-tools_*.deb in $build; run make deb first" >&2
  exit 1
fi
deb=$(realpath "$deb")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

work=$(mktemp -d)
remove_package() {
  if dpkg-query -W -f='${Status}' ftpd-tools 2>/dev/null | grep -q 'ok installed'; then
    $sudo apt-get purge -y -qq ftpd-tools >/dev/null
  fi
}
cleanup() { remove_package || true; rm -rf "$work"; }
trap cleanup EXIT

# Debian's own checker first: no error and no warning.
command -v lintian >/dev/null || { echo "package-check: lintian is not installed" >&2; exit 1; }
echo "package-check: lintian $deb"
lintian --fail-on error,warning --tag-display-limit 0 "$deb" || {
  echo "package-check: lintian found errors or warnings in the package" >&2; exit 1; }

# ftpdconf's completion is there to be used: the package recommends what loads it.
dpkg-deb -f "$deb" Recommends | grep -qw bash-completion || {
  echo "package-check: the package does not recommend bash-completion" >&2; exit 1; }

echo "package-check: installing $deb"
$sudo apt-get install -y -qq --no-install-recommends "$deb" >/dev/null

for program in ftpdwizard ftpdconf TaskKeeperMng; do
  [ -x "/usr/bin/$program" ] || { echo "package-check: /usr/bin/$program is missing" >&2; exit 1; }
done
[ -x /usr/lib/ftpd-tools/service ] || { echo "package-check: the service host is missing" >&2; exit 1; }
if [ -e /usr/bin/service ] && dpkg -S /usr/bin/service 2>/dev/null | grep -q '^ftpd-tools:'; then
  echo "package-check: the package puts a program named service on the PATH" >&2
  exit 1
fi

/usr/bin/ftpdconf --version
# The package's completion for ftpdconf loads and completes a command.
completion=/usr/share/bash-completion/completions/ftpdconf
[ -f "$completion" ] || { echo "package-check: $completion is missing" >&2; exit 1; }
completed=$(bash -c 'source "$1"; COMP_WORDS=(ftpdconf us); COMP_CWORD=1; _ftpdconf
                     echo "${COMPREPLY[*]}"' _ "$completion")
[ "$completed" = user ] || {
  echo "package-check: the completion gave \"$completed\" for \"ftpdconf us\"" >&2; exit 1; }
for page in ftpdwizard.1 ftpdconf.1 TaskKeeperMng.1; do
  [ -f "/usr/share/man/man1/$page.gz" ] || { echo "package-check: no manual page $page" >&2; exit 1; }
done
# The Ansible collection that drives ftpdconf ships beside it, and installs from there.
collection=$(ls /usr/share/ftpd-tools/ansible/sorrel-ftpd-*.tar.gz 2>/dev/null | head -n 1)
[ -n "$collection" ] || { echo "package-check: the Ansible collection is missing" >&2; exit 1; }
ANSIBLE_HOME="$work/ansible" ansible-galaxy collection install "$collection" \
  -p "$work/collections" >/dev/null 2>&1 || {
  echo "package-check: the packaged Ansible collection does not install" >&2; exit 1; }
mkdir "$work/root"
# A design, a user and an address: then the definition names three files that exist. The
# server checks addresses, so the allow entry counts.
(cd "$work" &&
  /usr/bin/ftpdconf design --root-directory "$work/root" --ip-check-mode before-login \
    --no-startup &&
  /usr/bin/ftpdconf user add admin --no-password --level root --users-file default.user &&
  /usr/bin/ftpdconf allow add admin 127.0.0.1 --users-file default.user --allow-file default.allow)
/usr/bin/ftpdconf check "$work/SorrelFTPD32.ftpd" || {
  echo "package-check: ftpdconf check found something in a fresh design" >&2; exit 1; }

echo "package-check: removing the package"
remove_package
for path in /usr/lib/ftpd-tools /usr/bin/ftpdconf /usr/bin/ftpdwizard /usr/bin/TaskKeeperMng \
            /usr/share/doc/ftpd-tools; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    echo "package-check: $path is still there after removing the package" >&2
    exit 1
  fi
done
echo "package-check: the package installs, works and removes cleanly"
