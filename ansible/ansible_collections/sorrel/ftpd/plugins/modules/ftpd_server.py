#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright (C) 2026 The ftpd-tools authors.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: ftpd_server
short_description: Design a Sorrel FTP server's definition file
version_added: 1.0.0
description:
  - Writes a server definition (C(*.ftpd)) and the files it names, as the wizard's design
    pages do, through C(ftpdconf design).
  - When the definition file exists, it is changed with C(ftpdconf design --from), which keeps
    every key and line the options given do not change; otherwise a new server is designed
    with the wizard's defaults for the options not given.
  - ftpdconf runs in the definition file's folder, where its default file names lie.
options:
  path:
    description: The definition file (C(*.ftpd)).
    type: path
    required: true
  replace:
    description:
      - Design anew over an existing definition, every option not given back at its default.
    type: bool
    default: false
  here:
    description:
      - For a folder copied from a template, take the data files from the definition's own
        folder and write those paths into it (C(design --from --here)).
    type: bool
    default: false
  server_name:
    description: The server name, at most 32 characters.
    type: str
  listen_port:
    description: The listening port.
    type: int
  server_ip:
    description: The server address.
    type: str
  auto_choose_ip:
    description: Choose the address automatically.
    type: bool
  root_directory:
    description: The server root directory; it must exist. Needed to design a new server.
    type: path
  allow_anonymous:
    description: Allow anonymous users.
    type: bool
  use_anonymous_max:
    description: Limit anonymous connections.
    type: bool
  anonymous_max:
    description: Most anonymous connections, 1 to 65535.
    type: int
  use_user_max:
    description: Limit normal connections.
    type: bool
  user_max:
    description: Most normal connections, 1 to 65535.
    type: int
  use_max_users_per_ip:
    description: Limit connections from one address.
    type: bool
  max_users_per_ip:
    description: Most connections from one address, 1 to 65535.
    type: int
  ip_check_mode:
    description: When client addresses are checked.
    type: str
    choices: [none, before-login, after-login]
  check_data_connection_ip:
    description: Check the address of passive data connections.
    type: bool
  pasv_ip_rolling:
    description: Rotate local addresses for passive connections.
    type: bool
  use_data_port_range:
    description: Restrict passive data ports to a range.
    type: bool
  port_from:
    description: The first passive port.
    type: int
  port_to:
    description: The last passive port.
    type: int
  timeout:
    description: Disconnect idle users.
    type: bool
  timeout_seconds:
    description: Idle seconds, 60 to 100000.
    type: int
  vfs_file:
    description: The virtual file system file the definition names.
    type: path
  users_file:
    description: The users and groups file the definition names.
    type: path
  allow_file:
    description: The IP allowing file the definition names.
    type: path
  startup:
    description: Add the server to the start-up list C(ftpharbor.startup) in the definition's folder.
    type: bool
extends_documentation_fragment:
  - sorrel.ftpd.ftpdconf
author:
  - The ftpd-tools authors
'''

EXAMPLES = r'''
- name: The main server listens on 2121
  sorrel.ftpd.ftpd_server:
    path: /srv/ftp/main.ftpd
    server_name: main
    root_directory: /srv/ftp/root
    listen_port: 2121
    ip_check_mode: before-login
    startup: false

- name: A folder copied from a template names its own files
  sorrel.ftpd.ftpd_server:
    path: /srv/ftp2/main.ftpd
    here: true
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
created:
  description: Whether the definition file was designed anew (it did not exist).
  returned: always
  type: bool
files:
  description: The files ftpdconf wrote or would write, whether each changed and existed.
  returned: always
  type: list
  elements: dict
  sample: [{"file": "/srv/ftp/main.ftpd", "changed": true, "existed": true}]
messages:
  description: ftpdconf's messages.
  returned: always
  type: list
  elements: str
'''

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.sorrel.ftpd.plugins.module_utils.ftpdconf import (
    COMMON_ARGS, Ftpdconf, flag_arguments)

SETTINGS = [
    ('server_name', '--server-name'),
    ('listen_port', '--listen-port'),
    ('server_ip', '--server-ip'),
    ('auto_choose_ip', '--auto-choose-ip'),
    ('root_directory', '--root-directory'),
    ('allow_anonymous', '--allow-anonymous'),
    ('use_anonymous_max', '--use-anonymous-max'),
    ('anonymous_max', '--anonymous-max'),
    ('use_user_max', '--use-user-max'),
    ('user_max', '--user-max'),
    ('use_max_users_per_ip', '--use-max-users-per-ip'),
    ('max_users_per_ip', '--max-users-per-ip'),
    ('ip_check_mode', '--ip-check-mode'),
    ('check_data_connection_ip', '--check-data-connection-ip'),
    ('pasv_ip_rolling', '--pasv-ip-rolling'),
    ('use_data_port_range', '--use-data-port-range'),
    ('port_from', '--port-from'),
    ('port_to', '--port-to'),
    ('timeout', '--timeout'),
    ('timeout_seconds', '--timeout-seconds'),
    ('vfs_file', '--vfs-file'),
    ('users_file', '--users-file'),
    ('allow_file', '--allow-file'),
    ('startup', '--startup'),
]


def main():
    argument_spec = dict(
        path=dict(type='path', required=True),
        replace=dict(type='bool', default=False),
        here=dict(type='bool', default=False),
        server_name=dict(type='str'),
        listen_port=dict(type='int'),
        server_ip=dict(type='str'),
        auto_choose_ip=dict(type='bool'),
        root_directory=dict(type='path'),
        allow_anonymous=dict(type='bool'),
        use_anonymous_max=dict(type='bool'),
        anonymous_max=dict(type='int'),
        use_user_max=dict(type='bool'),
        user_max=dict(type='int'),
        use_max_users_per_ip=dict(type='bool'),
        max_users_per_ip=dict(type='int'),
        ip_check_mode=dict(type='str', choices=['none', 'before-login', 'after-login']),
        check_data_connection_ip=dict(type='bool'),
        pasv_ip_rolling=dict(type='bool'),
        use_data_port_range=dict(type='bool'),
        port_from=dict(type='int'),
        port_to=dict(type='int'),
        timeout=dict(type='bool'),
        timeout_seconds=dict(type='int'),
        vfs_file=dict(type='path'),
        users_file=dict(type='path'),
        allow_file=dict(type='path'),
        startup=dict(type='bool'),
    )
    argument_spec.update(COMMON_ARGS)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True,
                           mutually_exclusive=[('replace', 'here')])
    params = module.params
    ftpdconf = Ftpdconf(module)
    path = params['path']
    folder = os.path.dirname(path) or '.'
    if not os.path.isdir(folder):
        module.fail_json(msg='the folder %s of the definition file does not exist' % folder)

    settings = flag_arguments(params, SETTINGS)
    existed = os.path.exists(path)
    if existed and not params['replace']:
        args = ['design', '--from', path] + (['--here'] if params['here'] else []) + settings
    else:
        args = ['design', '--definition-file', path] + settings
        if params['replace']:
            args.append('--replace')
    ftpdconf.change(args, cwd=folder)
    ftpdconf.exit(path=path, created=not existed)


if __name__ == '__main__':
    main()
