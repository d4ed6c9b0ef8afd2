#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright (C) 2026 The ftpd-tools authors.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: ftpd_mount
short_description: Manage a mount point of a Sorrel FTP server's virtual file system
version_added: 1.0.0
description:
  - Adds, changes or deletes the mount line at one virtual path of a virtual file system file
    (C(*.vfs)) through C(ftpdconf vfs add), C(vfs update) and C(vfs delete).
  - Fields not given are left as they are on an existing mount point.
options:
  virtual_path:
    description: Where clients see the folder, beginning with C(/).
    type: str
    required: true
  physical_path:
    description: The local folder (it must exist). Needed to add a mount point.
    type: path
  state:
    description: Whether the mount point should exist. The root C(/) cannot be deleted.
    type: str
    choices: [present, absent]
    default: present
  vfs_file:
    description: The virtual file system file (C(*.vfs)).
    type: path
    required: true
  users_file:
    description:
      - The users and groups file whose users and groups may own mount points.
      - Without it, any owner name is taken as given.
    type: path
  owner:
    description: The owner user.
    type: str
  group:
    description: The owner group.
    type: str
  permissions:
    description: Three digits for owner, same group and other groups (read 4 + write 2 + delete 1).
    type: str
  inherit:
    description: Whether the folders below inherit the permissions.
    type: bool
extends_documentation_fragment:
  - sorrel.ftpd.ftpdconf
author:
  - The ftpd-tools authors
'''

EXAMPLES = r'''
- name: The shared folder, readable by all, writable by staff
  sorrel.ftpd.ftpd_mount:
    virtual_path: /pub
    physical_path: /srv/ftp/pub
    owner: alice
    group: staff
    permissions: "764"
    vfs_file: /srv/ftp/main.vfs
    users_file: /srv/ftp/main.user
'''

RETURN = r'''
ftpdconf_warnings:
  description: The warnings ftpdconf wrote on standard error while it changed files.
  returned: always
  type: list
  elements: str
  sample: ["ftpdconf: WARNING: mount point /pub: no owner group given, using default"]
changed:
  description: Whether a byte of the file changed (or would change in check mode).
  returned: always
  type: bool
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
    COMMON_ARGS, Ftpdconf, file_exists, flag_arguments)

FIELDS = [
    ('owner', '--owner'),
    ('group', '--group'),
    ('permissions', '--permissions'),
    ('inherit', '--inherit'),
]


def main():
    argument_spec = dict(
        virtual_path=dict(type='str', required=True),
        physical_path=dict(type='path'),
        state=dict(type='str', choices=['present', 'absent'], default='present'),
        vfs_file=dict(type='path', required=True),
        users_file=dict(type='path'),
        owner=dict(type='str'),
        group=dict(type='str'),
        permissions=dict(type='str'),
        inherit=dict(type='bool'),
    )
    argument_spec.update(COMMON_ARGS)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    params = module.params
    ftpdconf = Ftpdconf(module)
    virtual = params['virtual_path']
    users = (['--users-file', params['users_file']] if params['users_file']
             else ['--no-users-file'])
    files = ['--vfs-file', params['vfs_file']] + users

    if module.check_mode and params['users_file'] and not file_exists(params['users_file']):
        # An earlier task of the same check run would have made it; nothing to ask ftpdconf.
        module.warn('%s does not exist yet: the mount point would be set once it does'
                    % params['users_file'])
        ftpdconf.changed = params['state'] == 'present'
        ftpdconf.exit(virtual_path=virtual, state=params['state'])
    current = None
    if file_exists(params['vfs_file']):
        for line in ftpdconf.query(['vfs', 'list', '--json'] + files):
            if line.get('virtualPath') == virtual:
                current = line

    if params['state'] == 'absent':
        if current is not None:
            ftpdconf.change(['vfs', 'delete'] + files + ['--', virtual])
        ftpdconf.exit(virtual_path=virtual, state='absent')

    fields = flag_arguments(params, FIELDS)
    if current is None:
        if params['physical_path'] is None:
            module.fail_json(msg='there is no mount point %s in %s: physical_path is needed to add it'
                                 % (virtual, params['vfs_file']))
        ftpdconf.change(['vfs', 'add'] + files + fields + ['--', params['physical_path'], virtual])
    else:
        if params['physical_path'] is not None:
            fields += ['--physical-path', params['physical_path']]
        if fields:
            ftpdconf.change(['vfs', 'update'] + files + fields + ['--', virtual])
    ftpdconf.exit(virtual_path=virtual, state='present')


if __name__ == '__main__':
    main()
