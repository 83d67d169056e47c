#!/usr/bin/python3
"""The group board in the real program: Ana opens "Equipo de producto",
presses "Tablero", sees its tasks in columns, drags "Preparar la demo con
clientes" from Pendiente to Activa with the mouse and sees it there, sends
it to Realizada from its card's state sheet, switches the panoramic mode on
and off, and opens the task's page from its card. Run by tablero_journey.sh inside its
own sessions.
"""
import pyatspi

from journey import Session, application, board_columns, centre, click, column_of, drag, extents, fail, find, key, \
    press, screenshot, settled, sign_in, wait_for, wait_gone, wait_until

TAREA = "Preparar la demo con clientes"
# The board's title, which opens the board switcher.
TITULO = "Cambiar de tablero. Ahora: Tablero de Equipo de producto"


with Session("--sin-columnas-por-estado") as session:
    sign_in()
    press(pyatspi.ROLE_PUSH_BUTTON, "Equipo de producto")
    press(pyatspi.ROLE_PUSH_BUTTON, "Tablero")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TITULO)
    card = wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    settled(card)
    wait_until("las columnas del tablero se ven",
               lambda: {"Columna Pendiente", "Columna Activa", "Columna Realizada"} <= set(board_columns()))
    if column_of(card) != "Columna Pendiente":
        fail("la tarea empieza en %s" % column_of(card))
    screenshot("tablero-1-abierto")

    target = board_columns()["Columna Activa"]
    x0, y0 = centre(card)
    tx, ty, tw, th = extents(target)
    drag(x0, y0, tx + tw // 2, ty + th // 2, steps=16)
    wait_until("la tarea está en Activa",
               lambda: (lambda c: c is not None and column_of(c) == "Columna Activa")(
                   find(application(), pyatspi.ROLE_PUSH_BUTTON, TAREA)))
    screenshot("tablero-2-movida")

    # Its state from its card: the secondary click opens the sheet.
    card = find(application(), pyatspi.ROLE_PUSH_BUTTON, TAREA)
    click(card, button=3)
    press(pyatspi.ROLE_PUSH_BUTTON, "Realizada")
    wait_until("la tarea está en Realizada",
               lambda: (lambda c: c is not None and column_of(c) == "Columna Realizada")(
                   find(application(), pyatspi.ROLE_PUSH_BUTTON, TAREA)))
    screenshot("tablero-3-realizada")

    press(pyatspi.ROLE_PUSH_BUTTON, "Modo panorámico: el tablero ocupa toda la ventana")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Salir del modo panorámico (Esc)")
    screenshot("tablero-4-panoramico")
    press(pyatspi.ROLE_PUSH_BUTTON, "Salir del modo panorámico (Esc)")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Modo panorámico: el tablero ocupa toda la ventana")

    # A click on the card opens the task's page over the board, with its
    # state; Escape brings the board back.
    press(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Estado: Realizada. Cambiar")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, TITULO)
    screenshot("tablero-5-tarea")
    key("Escape")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TITULO)
    print("ok: el tablero abrió con sus columnas, la tarea arrastrada quedó en Activa, pasó a Realizada desde su "
          "tarjeta, el modo panorámico se prendió y se apagó y la página de la tarea se abrió desde su tarjeta")
