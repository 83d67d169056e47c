#!/usr/bin/python3
"""Section 2 in the real program. On the desktop a new member of the
organisation (in no team yet) opens "Equipo" from the rail, sees a team's
people with their status, creates the status
"Concentrada" with a colour picked on the wheel, chooses it, opens the
other team "Soporte" and enters it as a visitor, which opens its group. At
phone width they open "Equipo" from the bottom bar, sees everyone's status
in the people grid, makes "En foco" with a typed colour code and chooses
it, and opens "Soporte" and its group from the team page. Run by
equipo_journey.sh inside its own sessions.
"""
import pyatspi

from journey import Session, application, click, click_at, extents, find, key, move_to, press, resize, screenshot, \
    settled, sign_in, type_text, wait_for, wait_gone, wait_until, xdotool


def starts(prefix):
    return lambda node: node.name.startswith(prefix)


def button_starting(prefix, seconds=20):
    return wait_for(pyatspi.ROLE_PUSH_BUTTON, None, seconds, match=starts(prefix))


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

    # Desktop: the rail's "Equipo".
    section_two()
    mine = button_starting("Mi estado, ")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, None, match=starts("Producto, "))
    # The team's people with the status each one shows.
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Lucía Fernández, Integrante, En reunión")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Martín Gómez, Integrante, Ocupado")
    screenshot("equipo-1-escritorio")

    click(mine)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Crear estado personalizado")
    colour = new_status("Concentrada", on_wheel)
    choose("Concentrada")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Crear estado personalizado")
    button_starting("Mi estado, Concentrada")
    screenshot("equipo-2-estado-propio")

    soporte = wait_for(pyatspi.ROLE_PUSH_BUTTON, None, match=starts("Soporte, "))
    click(soporte)
    press(pyatspi.ROLE_PUSH_BUTTON, "Entrar de visita")
    # The visited group opens in the chat pane.
    wait_for(pyatspi.ROLE_TEXT, None, match=lambda n: "Soporte" in n.name or n.name.startswith("Escrib"))
    wait_for(pyatspi.ROLE_LABEL, "Lo tomo yo, ya lo anoto en el tablero.")
    screenshot("equipo-3-visita")

    # Phone width: the bottom bar's "Equipo".
    resize(560, 900)
    section_two()
    button_starting("Mi estado, Concentrada")
    todas = button_starting("Ver todas las personas (")
    click(todas)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Lucía Fernández, En reunión")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Martín Gómez, Ocupado")
    screenshot("equipo-4-personas-telefono")
    click(button_starting("Mi estado, Concentrada"))
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Crear estado personalizado")
    new_status("En foco", no_pick)
    choose("En foco")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Crear estado personalizado")
    button_starting("Mi estado, En foco")
    screenshot("equipo-5-estado-telefono")
    press(pyatspi.ROLE_PUSH_BUTTON, "Atrás")

    click(wait_for(pyatspi.ROLE_PUSH_BUTTON, None, match=starts("Soporte, ")))
    wait_for(pyatspi.ROLE_LABEL, "Soporte")
    press(pyatspi.ROLE_PUSH_BUTTON, "Abrir grupo")
    wait_for(pyatspi.ROLE_LABEL, "Lo tomo yo, ya lo anoto en el tablero.")
    screenshot("equipo-6-grupo-telefono")
