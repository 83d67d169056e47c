#!/usr/bin/python3
"""Unsent text kept per chat, as a person meets it at desktop width: a chat
opened with a click on its row gives its composer the focus; a draft typed
there stays behind when another chat is opened, written to and sent with
Return, and comes back only in its own chat. Then a chat is opened the way a
screen reader does it, through the action of its row. Run by
drafts_journey.sh inside its own sessions.
"""
import pyatspi

from journey import Session, application, click, fail, find, find_all, focused, key, press_action, resize, \
    screenshot, type_text, wait_for, wait_until, INVITACION

COMPOSER = "Escribí un mensaje…"
LUCIA, MARTIN, SOPORTE = "Lucía Fernández", "Martín Gómez", "Soporte"
BORRADOR = "te paso el informe manana"
ENVIADO = "nos vemos a las cinco"


def row(lista, name):
    return wait_until("la fila de «%s»" % name, lambda: find(lista, pyatspi.ROLE_PUSH_BUTTON, name))


def opened(name):
    """The chat's header shows its name beside its row in the list."""
    return len(find_all(application(), pyatspi.ROLE_PUSH_BUTTON, name)) >= 2


def composer_text():
    field = find(application(), pyatspi.ROLE_TEXT, COMPOSER)
    return None if field is None else field.queryText().getText(0, -1)


def open_with_click(lista, name):
    click(row(lista, name))
    wait_until("se abrió «%s»" % name, lambda: opened(name))
    wait_until("el compositor de «%s» tiene el foco" % name,
               lambda: focused() is not None and focused().name == COMPOSER)


with Session():
    field = wait_for(pyatspi.ROLE_TEXT, INVITACION)
    # The main user comes back with the team's re-access code: all of her chats.
    field.queryEditableText().setTextContents("ANA-VUELVE")
    press_action("Continuar")
    press_action("Entrar")
    resize(1280, 800)
    lista = wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")

    open_with_click(lista, LUCIA)
    type_text(BORRADOR)
    wait_until("el borrador está en el compositor", lambda: composer_text() == BORRADOR)
    screenshot("1-borrador")

    open_with_click(lista, MARTIN)
    if composer_text() != "":
        fail("el chat de %s muestra «%s»" % (MARTIN, composer_text()))
    type_text(ENVIADO)
    key("Return")
    wait_for(pyatspi.ROLE_LABEL, ENVIADO)
    wait_until("el compositor quedó vacío tras enviar", lambda: composer_text() == "")
    if find(application(), pyatspi.ROLE_LABEL, BORRADOR) is not None:
        fail("el borrador salió como mensaje")
    screenshot("2-enviado")

    open_with_click(lista, LUCIA)
    wait_until("vuelve el borrador de %s" % LUCIA, lambda: composer_text() == BORRADOR)
    open_with_click(lista, MARTIN)
    if composer_text() != "":
        fail("el borrador apareció también en el chat de %s" % MARTIN)
    screenshot("3-solo-en-su-chat")

    # A screen reader opens a chat with the click action of its row.
    row(lista, SOPORTE).queryAction().doAction(0)
    wait_until("la acción de la fila abrió «%s»" % SOPORTE, lambda: opened(SOPORTE))
    screenshot("4-por-accion")
    print("ok: el borrador se queda en su chat, otro chat se escribe y envía con Enter, "
          "y una fila se abre por su acción accesible")
