# -*- coding: utf-8 -*-
# Copyright (C) 2026 The ftpd-tools authors.
"""Runs ftpdconf for the modules of sorrel.ftpd.

Every rule, message and file write stays in ftpdconf: a module only turns its options into
arguments, runs ftpdconf with --json (and --check / --diff as Ansible asks) and reports what
ftpdconf says. Passwords go to ftpdconf on standard input, never on its command line.
"""

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import json
import os

# The options every module shares (documented in the doc fragment sorrel.ftpd.ftpdconf).
COMMON_ARGS = dict(
    ftpdconf=dict(type='path'),
)


class Ftpdconf(object):
    """One module run: the ftpdconf calls made and what they changed, summed up."""

    def __init__(self, module):
        self.module = module
        self.executable = module.params.get('ftpdconf') or module.get_bin_path('ftpdconf', required=True)
        self.changed = False
        self.files = []
        self.messages = []
        self.diffs = []
        self.warnings = []

    def _fail(self, rc, out, err, args):
        # ftpdconf's own words: they name what failed and on which file.
        message = (err or out or '').strip()
        if not message:
            message = 'ftpdconf %s ended with status %d' % (args[0] if args else '', rc)
        self.module.fail_json(msg=message, rc=rc, stdout=out, stderr=err)

    def query(self, args):
        """A reading command with --json; its parsed output."""
        cmd = [self.executable] + list(args)
        rc, out, err = self.module.run_command(cmd)
        if rc != 0:
            self._fail(rc, out, err, args)
        try:
            return json.loads(out)
        except ValueError:
            self.module.fail_json(msg='ftpdconf %s did not print JSON' % args[0], stdout=out, stderr=err)

    def change_all(self, commands):
        """Several changing commands, each checked (--check) before any runs for real, so that
        a command ftpdconf refuses leaves every file as it was."""
        if len(commands) > 1 and not self.module.check_mode:
            for args in commands:
                self.change(args, check_only=True)
        for args in commands:
            self.change(args)

    def change(self, args, password=None, cwd=None, check_only=False):
        """A changing command: run for real, or with --check in check mode; --diff in diff mode.

        `password`, when given, is fed on standard input for --password-stdin.
        """
        cmd = [self.executable, '--json']
        if self.module.check_mode or check_only:
            cmd.append('--check')
        if self.module._diff and not check_only:
            cmd.append('--diff')
        cmd.extend(args)
        if password is not None:
            rc, out, err = self.module.run_command(cmd, data=password, binary_data=False, cwd=cwd)
        else:
            rc, out, err = self.module.run_command(cmd, cwd=cwd)
        if rc != 0:
            self._fail(rc, out, err, args)
        try:
            summary = json.loads(out)
        except ValueError:
            self.module.fail_json(msg='ftpdconf %s did not print JSON' % args[0], stdout=out, stderr=err)
        if check_only:
            return summary
        # What ftpdconf warned about (an empty users file, a mount point without a group).
        self.warnings.extend(line for line in err.splitlines() if line.strip())
        self.record(summary)
        return summary

    def record(self, summary):
        if summary.get('changed'):
            self.changed = True
        for entry in summary.get('files', []):
            self.files.append(entry)
        message = (summary.get('message') or '').strip()
        if message:
            self.messages.append(message)
        if summary.get('diff'):
            self.diffs.append(summary['diff'])

    def exit(self, **extra):
        result = dict(changed=self.changed, files=self.files, messages=self.messages,
                      ftpdconf_warnings=self.warnings)
        if self.module._diff and self.diffs:
            result['diff'] = dict(prepared=''.join(self.diffs))
        result.update(extra)
        self.module.exit_json(**result)


def flag_arguments(params, table):
    """Command-line arguments for the options of `table` that were given.

    `table` maps an option name to its ftpdconf switch; a bool option gives `--x` or `--no-x`
    (or the pair named in a tuple: (on, off)); any other gives the switch and its value.
    Options left out (None) give nothing: ftpdconf leaves those fields as they are.
    """
    args = []
    for name, switch in table:
        value = params.get(name)
        if value is None:
            continue
        if isinstance(value, bool):
            if isinstance(switch, tuple):
                args.append(switch[0] if value else switch[1])
            else:
                args.append(switch if value else '--no-' + switch[2:])
        elif isinstance(value, list):
            for item in value:
                args.extend([switch, str(item)])
        else:
            args.extend([switch, str(value)])
    return args


def file_exists(path):
    return path is not None and os.path.exists(path)
