#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright (C) 2026 The ftpd-tools authors.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: ftpd_state
short_description: Bring a Sorrel FTP server to the state one state file describes
version_added: 1.0.0
description:
  - Runs C(ftpdconf apply) on a state file (YAML or JSON) that describes one server, its
    definition's settings, users, groups, allowed addresses and mount points, and the
    C(exclusive) lists. Every file is prepared before any is written.
  - The state comes from a file on the managed host (I(src)) or from I(content), written for
    the run to a private temporary file that is removed afterwards.
options:
  src:
    description: A state file on the managed host.
    type: path
  content:
    description:
      - The state itself, as C(ftpdconf apply) reads it.
      - Keep passwords out of it and give them in I(passwords).
    type: dict
  passwords:
    description:
      - Passwords of the users of I(content), by user name. They are put into the state
        handed to ftpdconf, and never appear in the module's output, diff or log.
    type: dict
  chdir:
    description:
      - The folder ftpdconf runs in; relative paths of the state are taken from it.
      - By default the folder of I(src); needed with I(content).
    type: path
extends_documentation_fragment:
  - sorrel.ftpd.ftpdconf
author:
  - The ftpd-tools authors
'''

EXAMPLES = r'''
- name: The whole server from a state file kept in the repository
  sorrel.ftpd.ftpd_state:
    src: /srv/ftp/main.state.yaml

- name: The same, with the passwords from the vault
  sorrel.ftpd.ftpd_state:
    content: "{{ lookup('file', 'main.state.yaml') | from_yaml }}"
    passwords:
      alice: "{{ vault_alice_password }}"
    chdir: /srv/ftp
'''

RETURN = r'''
ftpdconf_warnings:
  description: The warnings ftpdconf wrote on standard error while it changed files.
  returned: always
  type: list
  elements: str
  sample: ["ftpdconf: WARNING: mount point /pub: no owner group given, using default"]
changed:
  description: Whether a byte of a file changed (or would change in check mode).
  returned: always
  type: bool
files:
  description: The files of the server, whether each changed and whether it existed.
  returned: always
  type: list
  elements: dict
messages:
  description: ftpdconf's message.
  returned: always
  type: list
  elements: str
'''

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible.module_utils.six import string_types
from ansible_collections.sorrel.ftpd.plugins.module_utils.ftpdconf import COMMON_ARGS, Ftpdconf


def holds_password(value):
    if isinstance(value, dict):
        return any(key == 'password' or holds_password(item) for key, item in value.items())
    if isinstance(value, list):
        return any(holds_password(item) for item in value)
    return False


def with_passwords(module, content, passwords):
    """`content` with each user's password from `passwords`: the users are the records of
    users.entries, each with its name, as ftpdconf apply reads them."""
    state = json.loads(json.dumps(content))
    users = state.get('users')
    entries = users.get('entries') if isinstance(users, dict) else None
    if isinstance(entries, list):
        records = [(record.get('name'), record) for record in entries if isinstance(record, dict)]
    else:
        records = []
    given = set()
    for name, record in records:
        if name in passwords:
            record['password'] = passwords[name]
            given.add(name)
    unknown = sorted(set(passwords) - given)
    if unknown:
        module.fail_json(msg='passwords names users that content does not hold: %s' % ', '.join(unknown))
    return state


def main():
    argument_spec = dict(
        src=dict(type='path'),
        content=dict(type='dict'),
        passwords=dict(type='dict', no_log=True),
        chdir=dict(type='path'),
    )
    argument_spec.update(COMMON_ARGS)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True,
                           mutually_exclusive=[('src', 'content'), ('src', 'passwords')],
                           required_one_of=[('src', 'content')],
                           required_by={'content': 'chdir'})
    params = module.params
    ftpdconf = Ftpdconf(module)

    if params['src'] is not None:
        folder = params['chdir'] or os.path.dirname(os.path.abspath(params['src']))
        ftpdconf.change(['apply', params['src']], cwd=folder)
        ftpdconf.exit()

    content = params['content']
    if holds_password(content):
        # A password in content would be shown with the module's arguments (-vvv).
        module.fail_json(msg='content holds a password: give passwords in the passwords option')
    for name, password in (params['passwords'] or {}).items():
        if not isinstance(password, string_types):
            module.fail_json(msg='the password of %s is not a string' % name)
    state = with_passwords(module, content, params['passwords'] or {})
    folder = params['chdir']
    handle, path = tempfile.mkstemp(prefix='ftpd-state-', suffix='.json')
    try:
        with os.fdopen(handle, 'w') as stream:
            json.dump(state, stream)
        ftpdconf.change(['apply', path], cwd=folder)
    finally:
        os.unlink(path)
    ftpdconf.exit()


if __name__ == '__main__':
    main()
