#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright (C) 2026 The ftpd-tools authors.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: ftpd_allow
short_description: Manage the addresses a Sorrel FTP server user may connect from
version_added: 1.0.0
description:
  - Adds or deletes allow entries (C(USER@ADDRESS)) of an IP allowing file (C(*.allow))
    through C(ftpdconf allow add) and C(allow delete).
  - With I(exclusive), the user's addresses not listed are removed, as
    M(ansible.posix.authorized_key) does with its keys.
options:
  user:
    description: A user of the users file.
    type: str
    required: true
  addresses:
    description: The addresses to add or delete.
    type: list
    elements: str
    required: true
  state:
    description: Whether the addresses should be allowed.
    type: str
    choices: [present, absent]
    default: present
  exclusive:
    description: With I(state=present), delete the user's other addresses.
    type: bool
    default: false
  users_file:
    description: The users and groups file (C(*.user)) the user is in.
    type: path
    required: true
  allow_file:
    description: The IP allowing file (C(*.allow)); created when the first entry is added.
    type: path
    required: true
extends_documentation_fragment:
  - sorrel.ftpd.ftpdconf
author:
  - The ftpd-tools authors
'''

EXAMPLES = r'''
- name: Alice connects from the office only
  sorrel.ftpd.ftpd_allow:
    user: alice
    addresses: [192.0.2.10, 192.0.2.11]
    exclusive: true
    users_file: /srv/ftp/main.user
    allow_file: /srv/ftp/main.allow
'''

RETURN = r'''
ftpdconf_warnings:
  description: The warnings ftpdconf wrote on standard error while it changed files.
  returned: always
  type: list
  elements: str
  sample: ["ftpdconf: WARNING: mount point /pub: no owner group given, using default"]
changed:
  description: Whether a byte of the allowing file changed (or would change in check mode).
  returned: always
  type: bool
addresses:
  description: The user's addresses before the module ran.
  returned: always
  type: list
  elements: str
files:
  description: The files ftpdconf changed or would change.
  returned: always
  type: list
  elements: dict
messages:
  description: ftpdconf's messages, one per command run.
  returned: always
  type: list
  elements: str
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.sorrel.ftpd.plugins.module_utils.ftpdconf import (
    COMMON_ARGS, Ftpdconf, file_exists)


def main():
    argument_spec = dict(
        user=dict(type='str', required=True),
        addresses=dict(type='list', elements='str', required=True),
        state=dict(type='str', choices=['present', 'absent'], default='present'),
        exclusive=dict(type='bool', default=False),
        users_file=dict(type='path', required=True),
        allow_file=dict(type='path', required=True),
    )
    argument_spec.update(COMMON_ARGS)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    params = module.params
    ftpdconf = Ftpdconf(module)
    user = params['user']
    files = ['--users-file', params['users_file'], '--allow-file', params['allow_file']]

    wanted = params['addresses']
    if module.check_mode and not file_exists(params['users_file']):
        # An earlier task of the same check run would have made it; nothing to ask ftpdconf.
        module.warn('%s does not exist yet: the addresses would be added once it does'
                    % params['users_file'])
        ftpdconf.changed = params['state'] == 'present'
        ftpdconf.exit(user=user, addresses=[])
    current = []
    if file_exists(params['allow_file']):
        current = ftpdconf.query(['allow', 'list', '--json'] + files + ['--', user]).get('addresses', [])
    commands = []
    if params['state'] == 'present':
        commands += [['allow', 'add'] + files + ['--', user, address]
                     for address in wanted if address not in current]
        if params['exclusive']:
            commands += [['allow', 'delete'] + files + ['--', user, address]
                         for address in current if address not in wanted]
    else:
        commands += [['allow', 'delete'] + files + ['--', user, address]
                     for address in wanted if address in current]
    ftpdconf.change_all(commands)
    ftpdconf.exit(user=user, addresses=current)


if __name__ == '__main__':
    main()
