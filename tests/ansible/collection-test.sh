#!/usr/bin/env bash
# The collection sorrel.ftpd builds with ansible-galaxy, installs from its tarball, and
# every module and the role read with ansible-doc: their DOCUMENTATION, EXAMPLES and RETURN
# parse, and each option the module accepts is documented.
# Usage: collection-test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "$1")
collection="$source_dir/ansible/ansible_collections/sorrel/ftpd"
modules=(ftpd_server ftpd_user ftpd_allow ftpd_mount ftpd_state)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ANSIBLE_HOME="$work/home" ANSIBLE_LOCAL_TEMP="$work/tmp" ANSIBLE_NOCOLOR=1
fail() { echo "collection-test: $*" >&2; exit 1; }

# Python that compiles, without leaving byte code in the source tree.
for file in "$collection"/plugins/*/*.py; do
  PYTHONPYCACHEPREFIX="$work/pycache" python3 -m py_compile "$file" || fail "$file does not compile"
done

# ansible-test's sanity tests that need nothing from the network, on a copy (it writes its
# output beside the collection).
offline_sanity=(action-plugin-docs compile empty-init future-import-boilerplate line-endings
  metaclass-boilerplate no-assert no-basestring no-dict-iteritems no-get-exception
  no-illegal-filenames no-main-display no-smart-quotes no-unicode-literals replace-urlopen
  shebang symlinks use-argspec-type-path use-compat-six)
mkdir -p "$work/sanity/ansible_collections/sorrel"
cp -r "$collection" "$work/sanity/ansible_collections/sorrel/ftpd"
(cd "$work/sanity/ansible_collections/sorrel/ftpd" &&
  ansible-test sanity --color no --python "$(python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')" \
    $(printf -- '--test %s ' "${offline_sanity[@]}")) > "$work/sanity.out" 2>&1 ||
  { cat "$work/sanity.out" >&2; fail "ansible-test sanity found faults"; }

ansible-galaxy collection build "$collection" --output-path "$work" > "$work/build.out" 2>&1 ||
  { cat "$work/build.out" >&2; fail "ansible-galaxy collection build failed"; }
tarball=$(ls "$work"/sorrel-ftpd-*.tar.gz)
listing=$(tar tzf "$tarball")
for part in MANIFEST.json FILES.json plugins/module_utils/ftpdconf.py plugins/doc_fragments/ftpdconf.py \
            roles/server/tasks/main.yml roles/server/meta/argument_specs.yml; do
  grep -qx "$part" <<< "$listing" || fail "the tarball lacks $part"
done
for module in "${modules[@]}"; do
  grep -qx "plugins/modules/$module.py" <<< "$listing" || fail "the tarball lacks $module"
done
if grep -E '__pycache__|\.pyc$' <<< "$listing"; then fail "the tarball holds byte code"; fi

ansible-galaxy collection install "$tarball" -p "$work/installed" > "$work/install.out" 2>&1 ||
  { cat "$work/install.out" >&2; fail "the tarball does not install"; }
export ANSIBLE_COLLECTIONS_PATH="$work/installed"
for module in "${modules[@]}"; do
  ansible-doc --json "sorrel.ftpd.$module" > "$work/$module.json" 2> "$work/$module.err" ||
    { cat "$work/$module.err" >&2; fail "ansible-doc cannot read $module"; }
  [ ! -s "$work/$module.err" ] || { cat "$work/$module.err" >&2; fail "ansible-doc warns about $module"; }
  ansible-doc "sorrel.ftpd.$module" > /dev/null
  # Every option of the argument spec is documented, and nothing documented is not accepted.
  python3 - "$work/$module.json" "$work/installed/ansible_collections/sorrel/ftpd/plugins/modules/$module.py" "$module" <<'PY' ||
import ast, json, sys
doc = json.load(open(sys.argv[1]))["sorrel.ftpd." + sys.argv[3]]
for part in ("doc", "examples", "return"):
    if not doc.get(part):
        sys.exit("%s has no %s" % (sys.argv[3], part))
documented = set(doc["doc"]["options"])
tree = ast.parse(open(sys.argv[2]).read())
accepted = {"ftpdconf"}
for node in ast.walk(tree):
    if isinstance(node, ast.Assign) and any(getattr(t, "id", "") == "argument_spec" for t in node.targets):
        accepted |= {kw.arg for kw in node.value.keywords}
if documented != accepted:
    sys.exit("%s: documented %s, accepted %s" % (sys.argv[3], sorted(documented - accepted),
                                                  sorted(accepted - documented)))
PY
    fail "the documentation of $module does not match its options"
done
ansible-doc -t role sorrel.ftpd.server > "$work/role.txt" 2>&1 || { cat "$work/role.txt" >&2; fail "ansible-doc cannot read the role"; }
grep -q ftpd_server_folder "$work/role.txt" || fail "the role's options are not documented"
echo "collection-test: $(basename "$tarball") builds, installs, and documents ${#modules[@]} modules and the role"
