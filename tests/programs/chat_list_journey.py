#!/usr/bin/python3
"""The chat list as a hand on a mouse uses it: the pointer over a row turns
its time into the options chevron, and a click on the chevron opens the
chat's menu (the chat itself stays closed); the chevron goes when the
pointer leaves the row. In a new filter, a click on a contact's name
ticks the contact and the name field counts its letters. Run by chat_list_journey.sh
inside its own sessions.
"""
import pyatspi

from journey import Session, application, click, extents, fail, find, find_named, key, move_to, press, screenshot, \
    sign_in, type_text, wait_for, wait_gone, wait_until

with Session():
    lista = sign_in()
    fila = wait_until("la lista tiene filas", lambda: find_named(lista))
    x, y, width, height = extents(fila)
    move_to(x + width // 3, y + height // 2)
    chevron = wait_for(pyatspi.ROLE_PUSH_BUTTON, "Opciones del chat")
    click(chevron)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Archivar chat")
    screenshot("lista-1-menu-del-chevron")
    if find(application(), pyatspi.ROLE_TEXT, "Escribí un mensaje…") is not None:
        fail("el chevron abrió el chat además del menú")
    key("Escape")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Archivar chat")
    move_to(x + width + 200, y + height // 2)
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Opciones del chat")

    # A new filter: a click on a contact's name ticks the contact.
    press(pyatspi.ROLE_PUSH_BUTTON, "Filtros: crear, ordenar y borrar")
    press(pyatspi.ROLE_PUSH_BUTTON, "Nuevo filtro")
    type_text("Amigos")
    wait_for(pyatspi.ROLE_LABEL, "6/30")
    casilla = wait_for(pyatspi.ROLE_CHECK_BOX, None)
    click(wait_for(pyatspi.ROLE_LABEL, casilla.name))
    wait_until("la fila eligió al contacto", lambda: casilla.getState().contains(pyatspi.STATE_CHECKED))
    screenshot("lista-2-filtro-nuevo")
    press(pyatspi.ROLE_PUSH_BUTTON, "Crear filtro")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Amigos")
    print("ok: el chevron de la fila apuntada abre el menú del chat y se va con el puntero; "
          "un clic en el nombre de un contacto lo elige para un filtro nuevo")
