# Shared by the playbook tests: an isolated Ansible setup in $work, and helpers to run a
# playbook and read its recap. Source it after setting `work`, `source_dir` and `ftpdconf`.
export PATH="$(dirname "$ftpdconf"):$PATH"
export ANSIBLE_COLLECTIONS_PATH="$source_dir/ansible"
export ANSIBLE_HOME="$work/home" ANSIBLE_LOCAL_TEMP="$work/tmp" ANSIBLE_REMOTE_TEMP="$work/tmp"
export ANSIBLE_LOG_PATH="$work/ansible.log" ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0
export ANSIBLE_FORKS=10 ANSIBLE_PIPELINING=1 ANSIBLE_HOST_KEY_CHECKING=0
export ANSIBLE_INVENTORY_UNPARSED_WARNING=0
# The messages compared are ftpdconf's English ones.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=

fail() { echo "$(basename "$0" .sh): $*" >&2; exit 1; }

# An inventory of HOSTS local hosts host01.. in $work/inventory.ini; their names in `hosts`.
make_inventory() {
  hosts=()
  {
    echo "[fleet]"
    for n in $(seq -f %02g 1 "$1"); do
      hosts+=("host$n")
      echo "host$n ansible_connection=local ansible_python_interpreter=/usr/bin/python3"
    done
  } > "$work/inventory.ini"
  mkdir -p "$work/host_vars"
}

# ansible-playbook's output in $work/NAME.out, its exit status in $status, seconds in $seconds.
play() {
  local name=$1; shift
  local start end
  start=$(date +%s.%N)
  set +e
  ansible-playbook -i "$work/inventory.ini" "$@" > "$work/$name.out" 2>&1
  status=$?
  set -e
  end=$(date +%s.%N)
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
}
# The PLAY RECAP's count KEY (changed, failed, ok, ...) for HOST in run NAME.
recap() { awk -v host="$2" -v key="$3" '
  $1 == host && $2 == ":" { for (i = 3; i <= NF; i++) { split($i, kv, "="); if (kv[1] == key) print kv[2] } }' \
  "$work/$1.out"; }
changed_hosts() {
  local count=0 h
  for h in "${hosts[@]}"; do [ "$(recap "$1" "$h" changed)" -gt 0 ] && count=$((count + 1)); done
  echo $count
}
# Every file under $work/servers with its inode, mtime and size.
snapshot() { (cd "$work/servers" && find . -type f -printf '%p %i %T@ %s\n' | sort); }
# Fails when a test password (they all begin with Qz7-) shows in one of the files.
no_password_in() {
  local file
  for file in "$@"; do
    if grep -n 'Qz7-' "$file" >/dev/null; then
      grep -n 'Qz7-' "$file" | head -3 >&2
      fail "a password shows in $(basename "$file")"
    fi
  done
}
