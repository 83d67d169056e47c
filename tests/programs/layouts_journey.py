#!/usr/bin/python3
"""The workspace's bars at every width: the window resized 1280 -> 800 ->
560 -> 1280, and at each width every bar button clicked with the pointer and
found doing what its name says, clear of the window's own buttons; a chat
closed with Esc at desktop width and then narrowed to the phone keeps its
header and back arrow. Run by layouts_journey.sh inside its own sessions.
"""
import time

import pyatspi

from journey import Session, application, click, extents, fail, find, find_all, find_named, key, resize, clear_of_window_buttons, \
    screenshot, sign_in, wait_for, wait_gone, wait_until

BUTTON, LABEL = pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL
# The title of "Mi tablero", which opens the board switcher.
MI_TABLERO = "Cambiar de tablero. Ahora: Mi tablero"

# What each bar button shows, and how a person leaves it again.
RAIL = [
    ("Mi tablero", (BUTTON, MI_TABLERO), None),
    # The organisation has teams: once the overview read them, "Equipo".
    ("Equipo", (LABEL, "Equipo"), None),
    ("Chats", (pyatspi.ROLE_SCROLL_PANE, "Lista de chats"), None),
    ("Expandir barra", (BUTTON, "Contraer barra"), "Contraer barra"),
    ("Configuración", (LABEL, "Configuración"), "Atrás"),
    ("Camila Ortiz", (LABEL, "Perfil"), "Atrás"),
]
LIST_BAR = [
    ("Nuevo chat", (LABEL, "CONTACTOS EN ZAVILO"), "Atrás"),
    ("Menú", (BUTTON, "Cerrar sesión"), "Escape"),
]
BOTTOM_BAR = [
    ("Mi tablero", (LABEL, "Mi tablero"), None),
    # The organisation has teams: once the overview read them, "Equipo".
    ("Equipo", (LABEL, "Equipo"), None),
    ("Chats", (pyatspi.ROLE_SCROLL_PANE, "Lista de chats"), None),
]


def the_button(name):
    """The first button of that name on screen (the list's own bar comes
    before an empty pane's action of the same name)."""
    return wait_until("se ve el botón «%s»" % name, lambda: find(application(), BUTTON, name))


def click_through(width, table):
    for name, (role, shows), leave in table:
        button = the_button(name)
        clear_of_window_buttons(button, name)
        click(button)
        wait_until("a %d px «%s» muestra «%s»" % (width, name, shows), lambda: find(application(), role, shows))
        if leave == "Escape":
            key("Escape")
            wait_gone(role, shows)
        elif leave is not None:
            click(wait_for(BUTTON, leave))
            wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")


def menu_then(width, choice, shows, leave="Atrás"):
    """A choice of the main menu opens its panel or sheet and the menu goes."""
    click(the_button("Menú"))
    click(wait_for(BUTTON, choice))
    wait_until("a %d px «%s» abre lo suyo" % (width, choice), lambda: find(application(), LABEL, shows))
    wait_gone(BUTTON, "Cerrar sesión")
    if leave == "Escape":
        key("Escape")
        wait_gone(LABEL, shows)
    else:
        click(wait_for(BUTTON, leave))
    wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")


with Session():
    sign_in()
    for width in (1280, 800, 560, 1280):
        resize(width, 800)
        wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
        screenshot("barras-%d" % width)
        menu_then(width, "Agentes", "Mi asistente", leave="Escape")
        menu_then(width, "Mensajes destacados", "No tenés mensajes destacados")
        if width > 900:
            click_through(width, RAIL + LIST_BAR)
        else:
            click_through(width, LIST_BAR + BOTTOM_BAR)
            menu_then(width, "Configuración", "Configuración")
            if len(find_all(application(), BUTTON, "Menú")) != 1:
                fail("a %d px hay más de un «Menú» a la vista" % width)

    # A chat closed with Esc at desktop width, then the phone's width.
    lista = wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    click(wait_until("la lista tiene filas", lambda: find_named(lista)))
    wait_for(pyatspi.ROLE_TEXT, "Escribí un mensaje…")
    key("Escape")
    wait_gone(pyatspi.ROLE_TEXT, "Escribí un mensaje…")
    resize(560, 800)
    wait_for(pyatspi.ROLE_TEXT, "Escribí un mensaje…")
    wait_for(BUTTON, "Atrás")
    clear_of_window_buttons(wait_for(BUTTON, "Más opciones"), "Más opciones")
    screenshot("barras-telefono-tras-esc")
    print("ok: a 1280, 800, 560 y 1280 px cada botón de las barras hace lo que dice y queda libre de los "
          "botones de la ventana; el chat del teléfono tiene su cabecera")
