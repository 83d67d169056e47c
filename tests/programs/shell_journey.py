#!/usr/bin/python3
"""The first journey of a new user, as a person does it, through the
accessibility tree of the real program: the welcome screen, the invitation
"BIENVENIDA", the activation form, the workspace; a chat opened from the
list, the sections switched, the window narrowed to the phone layout and
widened back; then a restart that lands straight in the workspace. Run by shell_journey.sh inside its own sessions.
"""
import time

import pyatspi

from journey import application, click, find, find_named, resize, screenshot, start_app, start_server, stop, \
    wait_for, fail, press_action, INVITACION


def open_first_chat(lista):
    """Clicks the first row of the chat list where it shows, as a person would."""
    end = time.monotonic() + 20
    while time.monotonic() < end:
        fila = find_named(lista)
        if fila is not None:
            click(fila)
            return
        time.sleep(0.1)
    fail("la lista de chats no tiene filas")


server = start_server()
app = None
try:
    app = start_app()
    field = wait_for(pyatspi.ROLE_TEXT, INVITACION)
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
    press_action("Mi tablero")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Cambiar de tablero. Ahora: Mi tablero")
    press_action("Chats")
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
    if find(application(), pyatspi.ROLE_TEXT, INVITACION) is not None:
        fail("tras reiniciar se ve la bienvenida")
    screenshot("6-reinicio")
    print("ok: bienvenida, invitación BIENVENIDA, workspace, un chat, secciones, teléfono y vuelta, "
          "y tras reiniciar directo al workspace")
finally:
    if app is not None:
        stop(app)
    stop(server)
