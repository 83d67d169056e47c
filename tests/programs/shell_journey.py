#!/usr/bin/python3
"""The first journey of a new user, as a person does it, through the
accessibility tree of the real program: the welcome screen, the invitation
"BIENVENIDA", the activation form, the workspace; a chat opened from the
list, the sections switched, the window narrowed to the phone layout and
widened back; then a restart that lands straight in the workspace. Run by shell_journey.sh inside its own sessions.
"""
import os
import subprocess
import sys
import time

import pyatspi

BIN = sys.argv[1]
WORK = sys.argv[2]
SHOTS = os.environ.get("ZAVILO_SCREENSHOTS")


def fail(message):
    print("FALLO: " + message, file=sys.stderr)
    sys.exit(1)


def find(root, role, name):
    """The first showing node below root with that role and name, or None."""
    if root is None:
        return None
    try:
        if root.getRole() == role and root.name == name and root.getState().contains(pyatspi.STATE_SHOWING):
            return root
        for child in root:
            found = find(child, role, name)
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


def wait_for(role, name, seconds=20):
    """Polls the tree the way a person waits for a screen (the only wait here
    is for the real program, never for one of its timers)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        node = find(application(), role, name)
        if node is not None:
            return node
        time.sleep(0.1)
    fail("no apareció «%s» (rol %s)" % (name, role))


def screenshot(name):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=False)


def press(name):
    wait_for(pyatspi.ROLE_PUSH_BUTTON, name).queryAction().doAction(0)


def open_first_chat(lista):
    """Clicks the first row of the chat list where it shows, as a person would:
    rows are announced by their chat's name and take a click, not an action."""
    end = time.monotonic() + 20
    while time.monotonic() < end:
        fila = find_named(lista)
        if fila is not None:
            x, y, ancho, alto = fila.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            subprocess.run(["xdotool", "mousemove", str(x + ancho // 2), str(y + alto // 2), "click", "1"],
                           check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return
        time.sleep(0.1)
    fail("la lista de chats no tiene filas")


def find_named(root):
    """The first showing node below root that has a name of its own."""
    try:
        for child in root:
            if child.name and child.getState().contains(pyatspi.STATE_SHOWING):
                return child
            found = find_named(child)
            if found is not None:
                return found
    except Exception:  # a node that went away while walking
        return None
    return None


def resize(width, height):
    """Resizes the program's window as a person drags its edge."""
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "zavilo",
                    "windowsize", "%@", str(width), str(height)], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def start_app():
    log = open(os.path.join(WORK, "zavilo.log"), "a")
    return subprocess.Popen([os.path.join(BIN, "zavilo")], stdout=log, stderr=log)


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()


server = subprocess.Popen([os.path.join(BIN, "zavilo-fake-server"), "--port", "8787"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
app = None
try:
    app = start_app()
    field = wait_for(pyatspi.ROLE_TEXT, "Pegá acá tu link o código de invitación")
    screenshot("1-bienvenida")
    field.queryEditableText().setTextContents("BIENVENIDA")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Continuar").queryAction().doAction(0)
    activate = wait_for(pyatspi.ROLE_PUSH_BUTTON, "Activar mi cuenta")
    time.sleep(0.5)  # the page slides in; the shot should show it whole
    screenshot("2-activacion")
    activate.queryAction().doAction(0)
    resize(1280, 760)
    lista = wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    screenshot("3-workspace")
    open_first_chat(lista)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Buscar en el chat")
    screenshot("4-chat")
    press("Mi tablero")
    wait_for(pyatspi.ROLE_LABEL, "Mi tablero")
    press("Chats")
    wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    resize(560, 760)
    wait_for(pyatspi.ROLE_LABEL, "Zavilo")
    time.sleep(0.5)  # the level may still be sliding; the shot should show it whole
    screenshot("5-telefono")
    resize(1280, 760)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Expandir barra")
    stop(app)

    app = start_app()
    wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    if find(application(), pyatspi.ROLE_TEXT, "Pegá acá tu link o código de invitación") is not None:
        fail("tras reiniciar se ve la bienvenida")
    screenshot("6-reinicio")
    print("ok: bienvenida, invitación BIENVENIDA, workspace, un chat, secciones, teléfono y vuelta, "
          "y tras reiniciar directo al workspace")
finally:
    if app is not None:
        stop(app)
    stop(server)
