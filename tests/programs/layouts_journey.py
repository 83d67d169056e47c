#!/usr/bin/python3
"""The workspace's bars at every width: the window resized 1280 -> 800 ->
560 -> 1280, and at each width every bar button clicked with the pointer and
found doing what its name says, clear of the window's own buttons; a chat
closed with Esc at desktop width and then narrowed to the phone keeps its
header and back arrow. Run by layouts_journey.sh inside its own sessions.
"""
import time

import pyatspi

from journey import Session, application, click, extents, fail, find, find_all, find_named, key, resize, settled, \
    screenshot, sign_in, wait_for, wait_gone, wait_until

BUTTON, LABEL = pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL

# What each bar button shows, and how a person leaves it again.
RAIL = [
    ("Mi tablero", (LABEL, "Mi tablero"), None),
    ("Estado", (LABEL, "Estado"), None),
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
    ("Estado", (LABEL, "Estado"), None),
    ("Chats", (pyatspi.ROLE_SCROLL_PANE, "Lista de chats"), None),
]


def the_button(name):
    """The first button of that name on screen (the list's own bar comes
    before an empty pane's action of the same name)."""
    return wait_until("se ve el botón «%s»" % name, lambda: find(application(), BUTTON, name))


def clear_of_window_buttons(node, name):
    """Waits until the control rests clear of the window's own buttons, where
    a click meant for it would minimise or close."""
    minimise = wait_for(BUTTON, "Minimizar")

    def clear():
        x, y, width, height = settled(node)
        bx, by, _, bheight = extents(minimise)
        return x + width <= bx or y >= by + bheight
    wait_until("«%s» queda libre de los botones de la ventana" % name, clear, seconds=10)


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


def menu_then(width, choice, shows):
    """A choice of the main menu opens its panel and the menu goes."""
    click(the_button("Menú"))
    click(wait_for(BUTTON, choice))
    wait_until("a %d px «%s» abre su panel" % (width, choice), lambda: find(application(), LABEL, shows))
    wait_gone(BUTTON, "Cerrar sesión")
    click(wait_for(BUTTON, "Atrás"))
    wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")


with Session():
    sign_in()
    for width in (1280, 800, 560, 1280):
        resize(width, 800)
        wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
        screenshot("barras-%d" % width)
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
