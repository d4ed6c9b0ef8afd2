# -*- coding: utf-8 -*-
# Copyright (C) 2026 The ftpd-tools authors.

from __future__ import absolute_import, division, print_function
__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
options:
  ftpdconf:
    description:
      - Path of the C(ftpdconf) program on the managed host.
      - By default the one found on the C(PATH).
    type: path
notes:
  - Every rule, message and write is ftpdconf's own; the module runs it with C(--json), adds
    C(--check) in check mode and C(--diff) in diff mode, and reports C(changed) as ftpdconf
    does (only when a byte of a file changes).
  - Files are written only when their bytes change; an unchanged file keeps its inode and
    modification time.
attributes:
  check_mode:
    support: full
    description: Runs ftpdconf with C(--check); nothing is written.
  diff_mode:
    support: full
    description: Runs ftpdconf with C(--diff); passwords show as C(***).
requirements:
  - ftpdconf (package ftpd-tools) on the managed host
'''
