#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright (C) 2026 The ftpd-tools authors.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: ftpd_user
short_description: Manage a user of a Sorrel FTP server's users and groups file
version_added: 1.0.0
description:
  - Adds, changes or deletes one user record of a users and groups file (C(*.user)) through
    C(ftpdconf user add), C(user update) and C(user delete).
  - Fields not given are left as they are on an existing user; a new user gets the defaults
    of C(ftpdconf user add).
options:
  name:
    description: The user name.
    type: str
    required: true
  state:
    description: Whether the user should exist.
    type: str
    choices: [present, absent]
    default: present
  users_file:
    description: The users and groups file (C(*.user)); created when a user is added to none.
    type: path
    required: true
  password:
    description:
      - The user's password. It goes to ftpdconf on standard input, never on its command
        line, and never appears in the module's output or diff.
      - Needed to add a user. An empty string sets an empty password.
    type: str
  update_password:
    description:
      - C(always) sets the password of an existing user when it is given (changed only when
        it differs); C(on_create) sets it only when the user is added.
    type: str
    choices: [always, on_create]
    default: always
  level:
    description: The user's level.
    type: str
    choices: [root, super, normal, guest, none]
  language:
    description: The user's language.
    type: str
    choices: [default, eng, cht, jpn, none]
  group:
    description: The user's group; a new group is made by naming it.
    type: str
  note:
    description: A free comment.
    type: str
  account_allowed:
    description: Whether the FTP account is allowed.
    type: bool
  download_limit:
    description: Download speed limit in kb/s; 0 for none.
    type: int
  upload_limit:
    description: Upload speed limit in kb/s; 0 for none.
    type: int
  ratio:
    description: Upload/download ratio 1:N; 0 for none.
    type: int
  max_logins:
    description: Most simultaneous logins; 0 for no limit.
    type: int
  ip_check:
    description: Whether the server checks the user's client address (C(false) switches it off for this user).
    type: bool
  downloaded:
    description: Kilobytes downloaded so far.
    type: int
  uploaded:
    description: Kilobytes uploaded so far.
    type: int
extends_documentation_fragment:
  - sorrel.ftpd.ftpdconf
author:
  - The ftpd-tools authors
'''

EXAMPLES = r'''
- name: Alice may upload to her folder
  sorrel.ftpd.ftpd_user:
    name: alice
    users_file: /srv/ftp/main.user
    password: "{{ vault_alice_password }}"
    update_password: on_create
    level: normal
    group: staff

- name: Only bob's limit changes; his other fields stay
  sorrel.ftpd.ftpd_user:
    name: bob
    users_file: /srv/ftp/main.user
    download_limit: 512

- name: Carol is gone
  sorrel.ftpd.ftpd_user:
    name: carol
    users_file: /srv/ftp/main.user
    state: absent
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
  description: The files ftpdconf looked at, whether each changed and whether it existed.
  returned: always
  type: list
  elements: dict
  sample: [{"file": "/srv/ftp/main.user", "changed": true, "existed": true}]
messages:
  description: ftpdconf's messages, one per command run.
  returned: always
  type: list
  elements: str
  sample: ["user alice added to /srv/ftp/main.user"]
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.sorrel.ftpd.plugins.module_utils.ftpdconf import (
    COMMON_ARGS, Ftpdconf, file_exists, flag_arguments)

FIELDS = [
    ('level', '--level'),
    ('language', '--language'),
    ('group', '--group'),
    ('note', '--note'),
    ('account_allowed', ('--account-allowed', '--account-refused')),
    ('download_limit', '--download-limit'),
    ('upload_limit', '--upload-limit'),
    ('ratio', '--ratio'),
    ('max_logins', '--max-logins'),
    ('ip_check', ('--enable-ip-check', '--disable-ip-check')),
    ('downloaded', '--downloaded'),
    ('uploaded', '--uploaded'),
]


def password_arguments(password):
    if password is None:
        return [], None
    if password == '':
        return ['--no-password'], None
    return ['--password-stdin'], password


def main():
    argument_spec = dict(
        name=dict(type='str', required=True),
        state=dict(type='str', choices=['present', 'absent'], default='present'),
        users_file=dict(type='path', required=True),
        password=dict(type='str', no_log=True),
        update_password=dict(type='str', choices=['always', 'on_create'], default='always',
                             no_log=False),
        level=dict(type='str', choices=['root', 'super', 'normal', 'guest', 'none']),
        language=dict(type='str', choices=['default', 'eng', 'cht', 'jpn', 'none']),
        group=dict(type='str'),
        note=dict(type='str'),
        account_allowed=dict(type='bool'),
        download_limit=dict(type='int'),
        upload_limit=dict(type='int'),
        ratio=dict(type='int'),
        max_logins=dict(type='int'),
        ip_check=dict(type='bool'),
        downloaded=dict(type='int'),
        uploaded=dict(type='int'),
    )
    argument_spec.update(COMMON_ARGS)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    params = module.params
    ftpdconf = Ftpdconf(module)
    name = params['name']
    users_file = params['users_file']

    password = params['password']
    if password is not None and ('\n' in password or '\r' in password):
        # ftpdconf reads one line: the rest would be lost without a word.
        module.fail_json(msg='the password of %s holds a line break' % name)

    exists = False
    if file_exists(users_file):
        users = ftpdconf.query(['user', 'list', '--json', '--users-file', users_file])
        exists = any(user.get('name') == name for user in users)

    target = ['--users-file', users_file, '--', name]
    if params['state'] == 'absent':
        if exists:
            ftpdconf.change(['user', 'delete'] + target)
        ftpdconf.exit(name=name, state='absent')

    fields = flag_arguments(params, FIELDS)
    if not exists:
        if params['password'] is None:
            module.fail_json(msg='user %s is not in %s: a password is needed to add it '
                                 '(an empty one sets none)' % (name, users_file))
        switches, stdin = password_arguments(params['password'])
        ftpdconf.change(['user', 'add'] + fields + switches + target, password=stdin)
    else:
        switches, stdin = [], None
        if params['update_password'] == 'always':
            switches, stdin = password_arguments(params['password'])
        if fields or switches:
            ftpdconf.change(['user', 'update'] + fields + switches + target, password=stdin)
    ftpdconf.exit(name=name, state='present')


if __name__ == '__main__':
    main()
