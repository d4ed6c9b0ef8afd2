#!/usr/bin/env bash
# A start's child runs beside its parent, in its memory and with its errno: its code
# (ChildStart.cpp) may call no function defined elsewhere, no glibc wrapper and no
# sanitizer's runtime, only its own and the kernel. Checked on the built library.
#   child-calls-nothing-test.sh LIBRARY.a
set -euo pipefail
library=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
member=$(ar t "$library" | grep -x 'ChildStart\.cpp\.o')
ar x "$library" "$member"
# The symbols the object uses but does not define, and the relocations of its functions
# (the module's own constructors and destructors, which a sanitizer adds, left out).
nm --undefined-only --format=posix "$member" | awk '{print $1}' | sort -u > undefined
objdump -dr "$member" > code
# The check must see the code it checks.
grep -q '<_ZN4ftpd10StartChildEPv>:$' code || { echo "no StartChild in $member" >&2; exit 1; }
awk '
  /^[0-9a-f]+ <[^>]*>:$/ { inChild = ($2 !~ /^<_sub_[DI]_/); next }
  inChild && /R_X86_64_/ { name = $3; sub(/[-+]0x[0-9a-f]+$/, "", name); print name }' code |
  sort -u > used
if calls=$(comm -12 undefined used) && [ -n "$calls" ]; then
  echo "the child's code calls functions defined elsewhere:" >&2
  echo "$calls" >&2
  exit 1
fi
