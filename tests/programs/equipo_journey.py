#!/usr/bin/python3
"""Section 2 in the real program, as a new member of the organisation (in
no team yet) meets it. At a phone's width (560 pixels) they open "Equipo"
from the bottom bar, see everyone's status in the people grid, make the status "En foco"
with a typed colour code and choose it, open the team "Soporte" and enter
it as a visitor, which opens its group. On the desktop they open "Equipo"
from the rail, see a team's people with their status, make "Concentrada"
with a colour picked on the wheel and choose it, and open the visited
team's group from its detail. Run by equipo_journey.sh inside its own
sessions.
"""
import time

import pyatspi

from journey import Session, application, click, click_at, extents, fail, find, key, move_to, press, resize, screenshot, \
    settled, sign_in, type_text, wait_for, wait_gone, wait_until, xdotool


def starts(prefix):
    return lambda node: node.name.startswith(prefix)


def button_starting(prefix, seconds=20):
    found = wait_until_or_none(lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, None, starts(prefix)), seconds)
    if found is None:
        screenshot("fallo")
        fail("no apareció un botón «%s…»" % prefix)
    return found


def wait_or_shoot(role, name, seconds=20):
    found = wait_until_or_none(lambda: find(application(), role, name), seconds)
    if found is None:
        screenshot("fallo")
        fail("no apareció «%s»" % name)
    return found


def wait_until_or_none(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = condition()
        except Exception:
            value = None
        if value:
            return value
        time.sleep(0.1)
    return None


def text_of(node):
    return node.queryText().getText(0, -1)


def new_status(name, pick_colour):
    """From the open status picker: "Crear estado personalizado", the name,
    a colour, and "Guardar estado"; back in the picker with the new row."""
    press(pyatspi.ROLE_PUSH_BUTTON, "Crear estado personalizado")
    field = wait_for(pyatspi.ROLE_TEXT, "Nombre del estado")
    click(field)
    type_text(name)
    wait_until("el nombre dice %s" % name, lambda: text_of(field) == name)
    pick_colour()
    # The code and the save button are further down the editor.
    x, y, w, h = extents(field)
    move_to(x + w // 2, y + h + 60)
    code = wait_until("se ve el código de color", lambda: scroll_down() or find(
        application(), pyatspi.ROLE_TEXT, "Código de color"))
    if pick_colour is no_pick:
        typed(code)
    wait_until("el código es otro color", lambda: len(text_of(code)) == 7 and text_of(code).upper() != "#FF7416"
               and text_of(code).upper() != "#FF9547")
    colour = text_of(code).upper()
    scroll_down()
    screenshot("equipo-editor-" + name)
    press(pyatspi.ROLE_PUSH_BUTTON, "Guardar estado")
    wait_gone(pyatspi.ROLE_TEXT, "Código de color")
    return colour


def scroll_down():
    xdotool("click", "--repeat", 3, "5")
    return None


def on_wheel():
    wheel = wait_for(pyatspi.ROLE_SLIDER, "Ruleta de colores")
    x, y, w, h = settled(wheel)
    click_at(x + w // 4, y + h // 2)  # the left of the disc: cyan


def no_pick():
    """The colour comes from the code typed below."""


def typed(code):
    click(code)
    key("ctrl+a")
    type_text("#7c4dff")


def section_two():
    """The third destination reads "Estado" until the teams have loaded."""
    click(wait_for(pyatspi.ROLE_PUSH_BUTTON, None, match=lambda n: n.name in ("Equipo", "Estado")))
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Equipo")


def choose(name):
    press(pyatspi.ROLE_PUSH_BUTTON, name)


with Session() as session:
    sign_in()

    # A phone's width: the bottom bar's "Equipo".
    resize(560, 900)
    section_two()
    button_starting("Mi estado, ")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, None, match=starts("Producto, "))
    screenshot("equipo-1-telefono")
    click(button_starting("Ver todas las personas ("))
    # Everyone with the status they show.
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Lucía Fernández, En reunión")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Martín Gómez, Ocupado")
    screenshot("equipo-2-personas-telefono")
    click(button_starting("Mi estado, "))
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Crear estado personalizado")
    new_status("En foco", no_pick)
    choose("En foco")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Crear estado personalizado")
    button_starting("Mi estado, En foco")
    screenshot("equipo-3-estado-telefono")
    press(pyatspi.ROLE_PUSH_BUTTON, "Atrás")

    # The team page, and a visit that opens its group.
    click(button_starting("Soporte, "))
    press(pyatspi.ROLE_PUSH_BUTTON, "Entrar de visita")
    wait_or_shoot(pyatspi.ROLE_LABEL, "Lo tomo yo, ya lo anoto en el tablero.")
    screenshot("equipo-4-visita-telefono")

    # Desktop: the rail's "Equipo".
    resize(1400, 900)
    section_two()
    mine = button_starting("Mi estado, En foco")
    # A team's people with the status each one shows.
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Lucía Fernández, Integrante, En reunión")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Martín Gómez, Integrante, Ocupado")
    screenshot("equipo-5-escritorio")
    click(mine)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Crear estado personalizado")
    new_status("Concentrada", on_wheel)
    choose("Concentrada")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Crear estado personalizado")
    button_starting("Mi estado, Concentrada")
    screenshot("equipo-6-estado-escritorio")

    # The visited team opens its group from its detail.
    click(button_starting("Soporte, "))
    press(pyatspi.ROLE_PUSH_BUTTON, "Abrir grupo")
    wait_or_shoot(pyatspi.ROLE_LABEL, "Lo tomo yo, ya lo anoto en el tablero.")
    screenshot("equipo-7-grupo-escritorio")
