"""What every end-to-end journey does as a person would: real pointer moves,
presses and key strokes through the X server (xdotool), and what the screen
shows read back through the accessibility tree. Journeys run inside the
sessions of journey_lib.bash; waits poll the real program, never one of its
timers.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

BIN = sys.argv[1]
WORK = sys.argv[2]
SHOTS = os.environ.get("ZAVILO_SCREENSHOTS")


def fail(message):
    print("FALLO: " + message, file=sys.stderr)
    sys.exit(1)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # a node that went away
        return False


def find(root, role, name, match=None):
    """The first showing node below root with that role and name (or for
    which match(node) holds), or None."""
    if root is None:
        return None
    try:
        if root.getRole() == role and (name is None or root.name == name) and showing(root) \
                and (match is None or match(root)):
            return root
        for child in root:
            found = find(child, role, name, match)
            if found is not None:
                return found
    except Exception:  # a node that went away while walking
        return None
    return None


def find_all(root, role, name=None, found=None):
    """Every showing node below root with that role (and name, when given)."""
    found = [] if found is None else found
    if root is None:
        return found
    try:
        if root.getRole() == role and (name is None or root.name == name) and showing(root):
            found.append(root)
        for child in root:
            find_all(child, role, name, found)
    except Exception:
        pass
    return found


def find_named(root):
    """The first showing node below root that has a name of its own."""
    try:
        for child in root:
            if child.name and showing(child):
                return child
            found = find_named(child)
            if found is not None:
                return found
    except Exception:  # a node that went away while walking
        return None
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name in ("com.zavilo.zavilo", "zavilo"):
            return app
    return None


def wait_until(what, condition, seconds=20):
    """Polls condition() until it answers something true, as a person waits
    for a screen; fails naming what never came."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = condition()
        except (NotImplementedError, GLib.Error):
            # A node the condition looked at went away while it asked (a
            # list redrawn under it): the screen is still changing.
            value = None
        if value:
            return value
        time.sleep(0.1)
    fail("no pasó: " + what)


def wait_for(role, name, seconds=20, match=None):
    return wait_until("apareció «%s» (rol %s)" % (name, role), lambda: find(application(), role, name, match), seconds)


def wait_gone(role, name, seconds=20):
    wait_until("se fue «%s»" % name, lambda: find(application(), role, name) is None, seconds)


def focused(root=None):
    """The node that has the keyboard focus, or None."""
    root = application() if root is None else root
    if root is None:
        return None
    try:
        if root.getState().contains(pyatspi.STATE_FOCUSED):
            return root
        for child in root:
            found = focused(child)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def extents(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def centre(node):
    x, y, width, height = extents(node)
    return x + width // 2, y + height // 2


def in_feed(words):
    """A message's words where they show in the feed: the chat list shows a
    chat's last words too, and the feed builds rows a little beyond its
    edges."""
    feed = wait_for(pyatspi.ROLE_SCROLL_PANE, "Mensajes")

    def on_screen(node):
        _, top, _, height = extents(feed)
        _, y, _, h = extents(node)
        return top <= y and y + h <= top + height

    return wait_until("se ve «%s» en el chat" % words, lambda: find(feed, pyatspi.ROLE_LABEL, words, on_screen))


def to_newest(words):
    """The open chat taken down to its newest messages with the wheel (it
    opens at its first unread one) until `words` show, once the feed settles."""
    feed = wait_for(pyatspi.ROLE_SCROLL_PANE, "Mensajes")
    move_to(*centre(feed))
    xdotool("click", "--repeat", "20", "--delay", "30", "5")
    in_feed(words)
    time.sleep(0.5)
    return in_feed(words)


def xdotool(*arguments):
    subprocess.run(["xdotool", *[str(a) for a in arguments]], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def move_to(x, y):
    xdotool("mousemove", "--sync", x, y)


def click_at(x, y, button=1, repeat=1):
    """Moves the pointer there and clicks, as a hand on a mouse does."""
    move_to(x, y)
    time.sleep(0.05)  # the program sees the pointer arrive before the press
    xdotool("click", "--repeat", repeat, "--delay", 80, button)


def settled(node, seconds=3):
    """Where the node comes to rest: a page sliding in moves its controls,
    and a person clicks what stands still."""
    end = time.monotonic() + seconds
    last = extents(node)
    while time.monotonic() < end:
        time.sleep(0.1)
        now = extents(node)
        if now == last:
            return now
        last = now
    return last


def click(node, button=1, repeat=1):
    """Clicks the middle of a node where it shows on screen, once it stands
    still."""
    x, y, width, height = settled(node)
    click_at(x + width // 2, y + height // 2, button, repeat)


def press(role, name, seconds=20):
    """Waits for a control and clicks it with the pointer."""
    node = wait_for(role, name, seconds)
    click(node)
    return node


def press_action(name, seconds=20):
    """Waits for a button and activates it as a screen reader does."""
    node = wait_for(pyatspi.ROLE_PUSH_BUTTON, name, seconds)
    node.queryAction().doAction(0)
    return node


def drag(x0, y0, x1, y1, steps=10):
    """Presses at one point, moves in steps and releases at another."""
    move_to(x0, y0)
    xdotool("mousedown", 1)
    for i in range(1, steps + 1):
        move_to(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.02)
    xdotool("mouseup", 1)


def key(*keys):
    """Key strokes, each as xdotool names it ("Tab", "ctrl+Return")."""
    xdotool("key", "--delay", 60, *keys)


def type_text(text):
    xdotool("type", "--delay", 30, text)


def window():
    """The program's visible top-level window id."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "zavilo"],
                           capture_output=True, text=True).stdout.split()
    return found[-1] if found else None


def window_geometry():
    """(x, y, width, height) of the program's window on the screen."""
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window()],
                         capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def clear_of_window_buttons(control, name):
    """Waits until the control rests clear of the window's own buttons, where
    a click meant for it would minimise or close."""
    minimise = wait_for(pyatspi.ROLE_PUSH_BUTTON, "Minimizar")

    def clear():
        x, y, width, height = settled(control)
        bx, by, _, bheight = extents(minimise)
        return x + width <= bx or y >= by + bheight
    wait_until("«%s» queda libre de los botones de la ventana" % name, clear, seconds=10)


def resize(width, height):
    """Resizes the program's window as a person drags its edge, and waits
    until the window has that size."""
    xdotool("windowsize", window(), width, height)
    wait_until("la ventana mide %dx%d" % (width, height),
               lambda: window_geometry()[2:] == (width, height))
    time.sleep(0.4)  # a layout change may slide a level in


def screenshot(name):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=False)


def start_server():
    return subprocess.Popen([os.path.join(BIN, "zavilo-fake-server"), "--port", "8787"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def start_app():
    log = open(os.path.join(WORK, "zavilo.log"), "a")
    return subprocess.Popen([os.path.join(BIN, "zavilo")], stdout=log, stderr=log)


def stop(process):
    if process is None:
        return
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()


INVITACION = "Pegá acá tu link o código de invitación"


def sign_in(code="BIENVENIDA", confirm="Activar mi cuenta"):
    """From the welcome screen to the workspace: types the invitation into
    the field that has the focus, then clicks through. A new user confirms
    with "Activar mi cuenta"; one coming back (a re-access code) with
    "Entrar"."""
    field = wait_for(pyatspi.ROLE_TEXT, INVITACION)
    wait_until("el campo de invitación tiene el foco",
               lambda: (focused() is not None and focused().name == INVITACION))
    type_text(code)
    wait_until("el campo dice %s" % code,
               lambda: field.queryText().getText(0, -1) == code)
    press(pyatspi.ROLE_PUSH_BUTTON, "Continuar")
    activate = wait_for(pyatspi.ROLE_PUSH_BUTTON, confirm)
    time.sleep(0.5)  # the page slides in
    click(activate)
    return wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")


class Session:
    """The fake server and the program, both stopped when the block ends."""

    def __enter__(self):
        self.server = start_server()
        self.app = start_app()
        return self

    def restart(self):
        stop(self.app)
        self.app = start_app()

    def __exit__(self, *exc):
        stop(self.app)
        stop(self.server)
        return False
