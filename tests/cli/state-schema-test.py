#!/usr/bin/env python3
"""The state file's JSON Schema, its documented example and ftpdconf agree.

usage: state-schema-test.py SCHEMA EXAMPLE FTPDCONF

- the schema is a valid 2020-12 schema, and the example and export-state's output are
  valid against it;
- every key the schema knows appears in the example, which apply takes (so the parser
  knows every key of the schema);
- a key the schema does not know, put into each object of the example, is refused both
  by the schema and by apply, which names it (so the parser knows no key more).
"""
import copy
import json
import os
import shutil
import subprocess
import sys
import tempfile

import jsonschema
import yaml

schema_path, example_path, ftpdconf = sys.argv[1:4]
schema = json.load(open(schema_path))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
example = yaml.safe_load(open(example_path))
validator.validate(example)
failures = []


def keys_of(node, path=""):
    """Every property name the schema allows, with where it stands."""
    found = set()
    if isinstance(node, dict):
        for key, sub in node.get("properties", {}).items():
            found.add(path + "." + key)
            found |= keys_of(sub, path + "." + key)
        if "items" in node:
            found |= keys_of(node["items"], path + "[]")
    return found


def keys_in(value, path=""):
    found = set()
    if isinstance(value, dict):
        for key, sub in value.items():
            found.add(path + "." + key)
            found |= keys_in(sub, path + "." + key)
    elif isinstance(value, list):
        for item in value:
            found |= keys_in(item, path + "[]")
    return found


missing = keys_of(schema) - keys_in(example)
# An example gives a password or keeps it, never both: one user shows each.
if missing:
    failures.append("keys of the schema the example does not show: %s" % sorted(missing))

work = tempfile.mkdtemp()
try:
    os.makedirs(os.path.join(work, "pub"))
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", LANGUAGE="")

    def run(*args, stdin=None):
        return subprocess.run([ftpdconf, *args], cwd=work, env=env, input=stdin,
                              capture_output=True, text=True)

    def apply(document, *options):
        with open(os.path.join(work, "state.yaml"), "w") as out:
            yaml.safe_dump(document, out, allow_unicode=True)
        return run(*options, "apply", "state.yaml")

    # The example's users must exist for "password_unchanged": bob first, as a new user.
    first = copy.deepcopy(example)
    for user in first["users"]["entries"]:
        if user.get("password_unchanged"):
            del user["password_unchanged"]
            user["password"] = "first"
    result = apply(first)
    if result.returncode != 0:
        failures.append("apply of the example failed: " + result.stderr)
    result = apply(example)
    if result.returncode != 0:
        failures.append("apply of the example again failed: " + result.stderr)

    exported = run("export-state", "main.ftpd")
    if exported.returncode != 0:
        failures.append("export-state failed: " + exported.stderr)
    else:
        state = yaml.safe_load(exported.stdout)
        errors = list(validator.iter_errors(state))
        if errors:
            failures.append("export-state's output is not valid: %s" % errors[0].message)
        again = run("--json", "apply", "-", stdin=exported.stdout)
        summary = json.loads(again.stdout) if again.returncode == 0 else {}
        if summary.get("changed") is not False:
            failures.append("apply of export-state's output changed something: %s %s"
                            % (again.stdout, again.stderr))

    # An unknown key in each object of the example.
    def objects(value, where):
        if isinstance(value, dict):
            yield value, where
            for key, sub in value.items():
                yield from objects(sub, where + "." + key)
        elif isinstance(value, list):
            for item in value:
                yield from objects(item, where + "[]")

    count = sum(1 for _ in objects(example, ""))
    for index in range(count):
        document = copy.deepcopy(example)
        target, where = list(objects(document, ""))[index]
        target["bogus_key"] = 1
        if validator.is_valid(document):
            failures.append("the schema takes an unknown key at %s" % (where or "the top"))
        result = apply(document, "--check")
        if result.returncode == 0 or "bogus_key" not in result.stderr:
            failures.append("apply takes an unknown key at %s: %s"
                            % (where or "the top", result.stderr))
finally:
    shutil.rmtree(work)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
