"""Drives ftpdwizard through the accessibility bus (AT-SPI), as a screen reader does.

From the welcome screen it opens the user management dialog, checks that every control a
user can reach has a name, and toggles a limit box through its Toggle action: the number
box beside it must become usable, as it does for a click.

Run inside a D-Bus session with an X display: controls_keep_names.py FTPDWIZARD FOLDER.
Exit status 0 when every check passed, 1 otherwise.
"""
import os
import subprocess
import sys
import time

import pyatspi

TIMEOUT = 20.0
CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LIST,
    pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE,
}
failures = []


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    raise SystemExit("FAIL: %s did not appear within %d s" % (what, TIMEOUT))


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def window(app, title):
    for child in app:
        if child is not None and child.name == title:
            return child
    return None


def control(win, role, name):
    for node in descendants(win):
        if node.getRole() == role and node.name == name:
            return node
    return None


def do_action(node, action):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            actions.doAction(i)
            return
    raise SystemExit("FAIL: %s %r has no action %s" % (node.getRoleName(), node.name, action))


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def check_names(win):
    """Every control a user can reach has a name to be read out."""
    count = 0
    for node in descendants(win):
        if node.getRole() not in CONTROLS:
            continue
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        count += 1
        if not node.name.strip():
            parent = node.parent
            failures.append("%s in %r has no name (inside %s %r)" % (
                node.getRoleName(), win.name, parent.getRoleName(), parent.name))
    if count == 0:
        failures.append("no control found in %r" % win.name)


def main():
    program, folder = sys.argv[1], sys.argv[2]
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb")
    wizard = subprocess.Popen([program], cwd=folder, env=env)
    try:
        app = wait_for("ftpdwizard on the accessibility bus", lambda: application("ftpdwizard"))
        welcome = wait_for("the welcome screen", lambda: window(
            app, "Welcome to the SORREL FTP SERVER configuration wizard"))
        check_names(welcome)
        do_action(wait_for("Edit User and Group file", lambda: control(
            welcome, pyatspi.ROLE_PUSH_BUTTON, "Edit User and Group file")), "Press")

        dialog = wait_for("the user management dialog",
                          lambda: window(app, os.path.join(folder, "site.user")) or
                          window(app, "User Management Dialog"))
        check_names(dialog)
        box = wait_for("the DL speed limit box",
                       lambda: control(dialog, pyatspi.ROLE_CHECK_BOX, "DL speed limit"))
        number = wait_for("the DL speed limit number",
                          lambda: control(dialog, pyatspi.ROLE_SPIN_BUTTON, "DL speed limit"))
        if enabled(number):
            failures.append("the DL speed limit number is usable while its box is off")
        do_action(box, "Toggle")
        deadline = time.monotonic() + TIMEOUT
        while not enabled(number) and time.monotonic() < deadline:
            time.sleep(0.1)
        if not enabled(number):
            failures.append("toggled through AT-SPI, the DL speed limit box left its number "
                            "greyed")
    finally:
        wizard.terminate()
        wizard.wait(timeout=10)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("every control has a name, and a toggled limit box enables its number")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
