#!/usr/bin/python3
"""The group board on the phone in the real program: at 560 pixels wide Ana
opens "Equipo de producto" and its board, which opens on Activa; she drags
the header with the mouse to the right and the pages go back to Pendiente;
she holds "Preparar la demo con clientes" down until it lifts, carries it
to the right edge until the next page (Activa) comes, lets it go there and
sees it under Activa. Run by tablero_movil_journey.sh inside its own
sessions.
"""
import re
import time

import pyatspi

from journey import Session, application, centre, extents, fail, find, move_to, press, resize, screenshot, settled, \
    sign_in, wait_for, wait_until, window_geometry, xdotool

TAREA = "Preparar la demo con clientes"


STATES = ("Pendiente", "Activa", "Realizada")


def tile(name):
    """The header's closed tile of a state ("Pendiente, 1 tarea"): the
    states not in view have one."""
    pattern = re.compile(re.escape(name) + r", \d+ tareas?$")
    return find(application(), pyatspi.ROLE_PUSH_BUTTON, None, lambda n: pattern.match(n.name) is not None)


def open_state(name):
    """The heading of the state in view, once the other two are tiles."""
    if tile(name) is not None or any(tile(other) is None for other in STATES if other != name):
        return None
    return find(application(), pyatspi.ROLE_HEADING, None, lambda n: n.name.startswith(name + ", "))


def card_in_view():
    """The task's card, when it shows inside the window."""
    card = find(application(), pyatspi.ROLE_PUSH_BUTTON, TAREA)
    if card is None:
        return None
    wx, wy, ww, wh = window_geometry()
    x, y, w, h = extents(card)
    return card if wx <= x and x + w <= wx + ww and w > 0 else None


with Session() as session:
    sign_in()
    resize(560, 900)
    press(pyatspi.ROLE_PUSH_BUTTON, "Equipo de producto")
    press(pyatspi.ROLE_PUSH_BUTTON, "Tablero del grupo")
    wait_until("el tablero abre en Activa", lambda: open_state("Activa") is not None)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Pendiente, 1 tarea")
    screenshot("movil-1-activa")

    # The pages dragged rightwards from the header: back to Pendiente.
    header = open_state("Activa")
    hx, hy, hw, hh = settled(header)
    wx, wy, ww, wh = window_geometry()
    move_to(wx + 120, hy + hh // 2)
    xdotool("mousedown", 1)
    for i in range(1, 11):
        move_to(wx + 120 + 30 * i, hy + hh // 2)
        time.sleep(0.02)
    xdotool("mouseup", 1)
    wait_until("las páginas volvieron a Pendiente", lambda: open_state("Pendiente") is not None)
    card = wait_until("la tarea de Pendiente se ve", card_in_view)
    screenshot("movil-2-pendiente")

    # Held down until it lifts, carried to the right edge until Activa comes.
    settled(card)
    x0, y0 = centre(card)
    move_to(x0, y0)
    xdotool("mousedown", 1)
    time.sleep(0.8)
    for i in range(1, 11):
        move_to(x0 + (wx + ww - 12 - x0) * i // 10, y0)
        time.sleep(0.02)
    wait_until("la página pasó a Activa", lambda: open_state("Activa") is not None, seconds=5)
    # Back from the edge before a second turn, over Activa's last section.
    move_to(wx + ww // 2, wy + wh - 200)
    time.sleep(0.3)
    screenshot("movil-3-arrastrando")
    xdotool("mouseup", 1)
    wait_until("Activa tiene la tarea",
               lambda: (lambda h: h is not None and h.name.startswith("Activa, 3 tareas"))(open_state("Activa")))
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Pendiente, 0 tareas")
    wait_until("la tarjeta se ve en Activa", card_in_view)
    screenshot("movil-4-en-activa")
    print("ok: el tablero del teléfono abrió en Activa, volvió a Pendiente arrastrando la cabecera y la tarea "
          "levantada con una presión larga pasó a Activa junto al borde y quedó allí")
