#!/usr/bin/python3
"""The group board by state in the real program: Ana opens "Equipo de
producto", presses "Tablero" and sees its columns under Pendiente, Activa and
Realizada; drags "Preparar la demo con clientes" from Pendiente onto "En
revisión" with the mouse and sees it there; makes the column "Archivada" in
Realizada with its "+", renames it "Entregada" from its options menu, and
drags the header of Activa's own column one place to the right, which makes
"Diseño" the entry of Activa. Run by tablero_por_estado_journey.sh inside
its own sessions.
"""
import time

import pyatspi

from journey import Session, application, board_columns, centre, click, click_at, column_of, drag, extents, fail, \
    find, key, move_to, resize, screenshot, settled, sign_in, type_text, wait_for, wait_until, window_geometry, \
    xdotool

TAREA = "Preparar la demo con clientes"


def in_view(role, name):
    """Waits for a control and, when the board hides part of it past the
    window's right edge, scrolls the board with the mouse wheel as a person
    does; answers the control."""
    node = wait_for(role, name)
    wx, wy, ww, wh = window_geometry()
    for _ in range(30):
        x, y, w, h = settled(node)
        if x + w <= wx + ww - 8:
            return node
        click_at(wx + ww // 2, wy + wh - 120, button=5)
    fail("«%s» no entra en la ventana" % name)


def press(role, name):
    node = in_view(role, name)
    click(node)
    return node


def left_of(name):
    column = board_columns().get(name)
    return extents(column)[0] if column is not None else None


with Session() as session:
    sign_in()
    # Wide enough for the whole board beside the chat list.
    resize(1900, 1000)
    press(pyatspi.ROLE_PUSH_BUTTON, "Equipo de producto")
    press(pyatspi.ROLE_PUSH_BUTTON, "Tablero")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Cambiar de tablero. Ahora: Tablero de Equipo de producto")
    wait_for(pyatspi.ROLE_HEADING, "Pendiente, 1 tarea, 1 columna")
    card = wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    settled(card)
    wait_until("las columnas de Activa se ven",
               lambda: {"Columna Diseño", "Columna En revisión"} <= set(board_columns()))
    screenshot("por-estado-1-abierto")

    # A card to a column of another state, with the mouse.
    target = board_columns()["Columna En revisión"]
    x0, y0 = centre(card)
    tx, ty, tw, th = extents(target)
    drag(x0, y0, tx + tw // 2, ty + th - 60, steps=16)
    wait_until("la tarea está en En revisión",
               lambda: (lambda c: c is not None and column_of(c) == "Columna En revisión")(
                   find(application(), pyatspi.ROLE_PUSH_BUTTON, TAREA)))
    wait_for(pyatspi.ROLE_HEADING, "Pendiente, 0 tareas, 1 columna")
    screenshot("por-estado-2-movida")

    # A new column in Realizada from its "+".
    press(pyatspi.ROLE_PUSH_BUTTON, "Nueva columna en Realizada")
    field = wait_for(pyatspi.ROLE_TEXT, "Nombre")
    wait_until("el nombre tiene el foco", lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
    type_text("Archivada")
    screenshot("por-estado-3-dialogo")
    press(pyatspi.ROLE_PUSH_BUTTON, "Crear")
    wait_until("la columna Archivada está", lambda: "Columna Archivada" in board_columns())
    screenshot("por-estado-3-nueva-columna")

    # Its new name, from its options menu.
    press(pyatspi.ROLE_PUSH_BUTTON, "Opciones de la columna Archivada")
    press(pyatspi.ROLE_PUSH_BUTTON, "Renombrar")
    field = wait_for(pyatspi.ROLE_TEXT, "Nombre")
    wait_until("el nombre tiene el foco", lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
    key("ctrl+a")
    type_text("Entregada")
    key("Return")
    wait_until("la columna se llama Entregada",
               lambda: "Columna Entregada" in board_columns() and "Columna Archivada" not in board_columns())
    screenshot("por-estado-4-renombrada")

    # Activa's own column one place to the right, dragged by its header.
    if not left_of("Columna Activa") < left_of("Columna Diseño"):
        fail("la columna Activa no empieza antes que Diseño")
    header = wait_for(pyatspi.ROLE_HEADING, None, match=lambda n: n.name.startswith("Activa, Activa"))
    hx, hy, hw, hh = settled(header)
    step = left_of("Columna Diseño") - left_of("Columna Activa")
    # Held over its new place the others have made room; let go, it lands.
    move_to(hx + 40, hy + hh // 2)
    xdotool("mousedown", 1)
    for i in range(1, 21):
        move_to(hx + 40 + (step + 20) * i // 20, hy + hh // 2)
        time.sleep(0.02)
    time.sleep(0.4)
    screenshot("por-estado-5-arrastrando")
    xdotool("mouseup", 1)
    wait_until("Activa quedó después de Diseño",
               lambda: left_of("Columna Activa") > left_of("Columna Diseño"))
    wait_for(pyatspi.ROLE_LABEL, "«Diseño» es ahora la entrada de Activa")
    screenshot("por-estado-6-ordenada")
    print("ok: el tablero por estado abrió con sus tres estados, la tarea arrastrada quedó en En revisión, "
          "la columna Archivada se creó y pasó a llamarse Entregada, y la columna Activa se movió un lugar "
          "arrastrando su cabecera")
