#!/usr/bin/python3
"""The demo a person runs twice, through the accessibility tree of the real
program: Ana comes back with her code "ANA-VUELVE", opens a chat and sends a
message, closes the program; the fake server is killed (SIGKILL, no time to
save anything more); the server and the program start again, and the program
lands straight in the workspace with the message in its chat. The server
keeps its state where it keeps it by default, in this journey's private
home. Run by demo_again_journey.sh inside its own sessions.
"""
import time

import pyatspi

from journey import INVITACION, application, click, fail, find, find_named, focused, key, press, screenshot, start_app, \
    start_server, stop, type_text, wait_for, wait_until

TEXTO = "Nos vemos mañana en la demo"
COMPOSER = "Escribí un mensaje…"


def open_first_chat():
    lista = wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    click(wait_until("la lista tiene filas", lambda: find_named(lista)))
    return wait_for(pyatspi.ROLE_TEXT, COMPOSER)


server = start_server()
app = None
try:
    app = start_app()
    field = wait_for(pyatspi.ROLE_TEXT, INVITACION)
    field.queryEditableText().setTextContents("ANA-VUELVE")
    press(pyatspi.ROLE_PUSH_BUTTON, "Continuar")
    entrar = wait_for(pyatspi.ROLE_PUSH_BUTTON, "Entrar")
    time.sleep(0.5)  # the page slides in
    click(entrar)
    composer = open_first_chat()
    # Under load the chat's page may still be sliding in when the first
    # click lands: click until the composer holds the focus, then type.
    wait_until("el composer tiene el foco",
               lambda: (focused() is not None and focused().name == COMPOSER) or click(composer))
    type_text(TEXTO)
    wait_until("el composer muestra lo escrito", lambda: composer.queryText().getText(0, -1) == TEXTO)
    key("Return")
    wait_for(pyatspi.ROLE_LABEL, TEXTO)
    screenshot("demo-1-enviado")
    stop(app)
    app = None
    server.kill()
    server.wait()

    server = start_server()
    app = start_app()
    open_first_chat()
    if find(application(), pyatspi.ROLE_TEXT, INVITACION) is not None:
        fail("tras reiniciar el servidor se ve la bienvenida")
    wait_for(pyatspi.ROLE_LABEL, TEXTO)
    screenshot("demo-2-de-vuelta")
    print("ok: con ANA-VUELVE se escribe, y tras matar el servidor y volver a empezar, "
          "el programa entra directo y el mensaje sigue en su chat")
finally:
    if app is not None:
        stop(app)
    stop(server)
