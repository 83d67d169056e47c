#!/usr/bin/python3
"""A board column taller than its window in the real program: Ana opens the
board of "Equipo de producto", adds nine tasks, which land in Pendiente,
drags the window as low as it goes, and scrolls Pendiente down and back up
with the mouse wheel: the column moves, not the board, and its scrollbar
shows while it does. Run by columna_desplazable_journey.sh inside its own
sessions.
"""
import time

import pyatspi

from journey import Session, application, board_columns, extents, fail, find, find_all, focused, key, move_to, \
    press, screenshot, settled, sign_in, type_text, wait_for, wait_gone, wait_until, window, window_geometry, xdotool

TITULO = "Cambiar de tablero. Ahora: Tablero de Equipo de producto"
NUEVAS = ["Entrega %d" % i for i in range(1, 10)]


def pendiente():
    return wait_until("se ve la columna Pendiente", lambda: board_columns().get("Columna Pendiente"))


def top_of(name):
    card = find(application(), pyatspi.ROLE_PUSH_BUTTON, name)
    return settled(card, 1)[1] if card is not None else None


with Session("--sin-columnas-por-estado") as session:
    sign_in()
    press(pyatspi.ROLE_PUSH_BUTTON, "Equipo de producto")
    press(pyatspi.ROLE_PUSH_BUTTON, "Tablero")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TITULO)
    for titulo in NUEVAS:
        press(pyatspi.ROLE_PUSH_BUTTON, "Nueva tarea")
        wait_for(pyatspi.ROLE_TEXT, "Título de la tarea")
        wait_until("el título tiene el foco",
                   lambda: focused() is not None and focused().name == "Título de la tarea")
        type_text(titulo)
        key("ctrl+Return")
        wait_gone(pyatspi.ROLE_TEXT, "Título de la tarea")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, NUEVAS[-1])

    # Dragged as low as the window goes.
    xdotool("windowsize", window(), 1400, 200)
    wait_until("la ventana mide 1400 de ancho", lambda: window_geometry()[2] == 1400)
    time.sleep(0.4)
    cx, cy, cw, ch = settled(pendiente())
    top = top_of(NUEVAS[0])
    if top is None:
        fail("«%s» no se ve en Pendiente" % NUEVAS[0])
    left = cx
    for button, moved in ((5, lambda y: y < top), (4, lambda y: y == top)):
        move_to(cx + cw // 2, cy + ch // 2)
        xdotool("click", "--repeat", 2, "--delay", 80, button)
        wait_until("Pendiente se desplazó con la rueda %s" % ("abajo" if button == 5 else "arriba"),
                   lambda: (lambda y: y is not None and moved(y))(top_of(NUEVAS[0])))
        if extents(pendiente())[0] != left:
            fail("la rueda sobre Pendiente movió el tablero")
        if button == 5:
            # The pointer moving over the column shows the bar again for a moment.
            move_to(cx + cw // 2 + 4, cy + ch // 2)
            screenshot("columna-desplazada-1400")
            bars = [bar for bar in find_all(application(), pyatspi.ROLE_SCROLL_BAR)
                    if cx <= extents(bar)[0] <= cx + cw and extents(bar)[3] > extents(bar)[2]]
            if not bars:
                fail("Pendiente desplazada no muestra su barra")
    print("ok: nueve tareas nuevas llenaron Pendiente, que se desplazó con la rueda abajo y arriba sin mover el "
          "tablero y mostró su barra")
