#!/usr/bin/env bash
# The Debian 12 tree the nspawn test boots, made once with debootstrap and kept in a cache:
# systemd, Debian's ansible-core and the libraries ftpd-tools needs (DEPENDS, a package list),
# so that a later run copies it and installs only our own package.
# Usage: make-rootfs.sh CACHE_DIR "DEPENDS"   (prints the tree's path)
set -euo pipefail
cache=$1
depends=$2
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
# The tree is remade when what it must hold changes.
key=$(printf '%s\n' "bookworm" "$mirror" "$depends" "v2" | sha256sum | cut -c1-16)
tree="$cache/bookworm-$key"
if [ -f "$tree/.complete" ]; then echo "$tree"; exit 0; fi

mkdir -p "$cache"
partial=$(mktemp -d "$cache/partial.XXXXXX")
trap 'rm -rf "$partial"' EXIT
echo "make-rootfs: debootstrap bookworm into $tree (once; later runs use the cache)" >&2
debootstrap --variant=minbase --include=systemd,systemd-sysv,dbus,python3 \
  bookworm "$partial" "$mirror" >&2
# Inside: Debian's ansible-core, which runs the role with a local connection, python3-apt
# for its apt module (which would otherwise fetch it at every run), and what our package
# depends on.
cp /etc/resolv.conf "$partial/etc/resolv.conf"
chroot "$partial" /usr/bin/env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
# shellcheck disable=SC2086
chroot "$partial" /usr/bin/env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends ansible-core python3-apt $depends >&2
chroot "$partial" apt-get clean
rm -f "$partial/etc/resolv.conf"
echo "ftpd-test" > "$partial/etc/hostname"
touch "$partial/.complete"
# Older trees of this cache are of no more use.
for old in "$cache"/bookworm-*; do [ "$old" = "$tree" ] || rm -rf "$old"; done
mv "$partial" "$tree"
trap - EXIT
echo "$tree"
