#!/usr/bin/python3
"""The classic personal board in the real program: Ana opens the rail's "Mi
tablero" and sees Pendiente, Activa and Realizada followed by her own
columns; drags "Revisar textos del tablero" from "Hoy" to "Esta semana" and
then to Realizada with the mouse; makes the column "Esperando" from the
header's "Columna", renames it "Esperando respuesta" and gives it another
colour from its menu. At 560 px she chooses the "Tablero" view, swipes from
Pendiente to Activa with the mouse and taps the chip of Realizada; at 800 px
the same page stays in view. Run by
mi_tablero_journey.sh inside its own sessions.
"""
import time

import pyatspi

from journey import Session, application, board_columns, centre, click, click_at, column_of, drag, extents, fail, \
    find, key, move_to, press, press_action, resize, screenshot, settled, sign_in, type_text, wait_for, wait_gone, \
    wait_until, window_geometry, xdotool

TAREA = "Revisar textos del tablero"
TOGGLE = pyatspi.ROLE_TOGGLE_BUTTON


def card_in(column):
    card = find(application(), pyatspi.ROLE_PUSH_BUTTON, TAREA)
    return card is not None and column_of(card) == column


def drag_to(column):
    card = wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    settled(card)
    x0, y0 = centre(card)
    tx, ty, tw, th = extents(board_columns()[column])
    drag(x0, y0, tx + tw // 2, ty + th // 2, steps=16)
    wait_until("la tarea está en «%s»" % column, lambda: card_in(column))


def press_in_view(name):
    """Clicks a button of the board once it is clear of the board's right
    edge (and its fade), turning the mouse wheel over the board's empty part
    as a person does until it is, or until the board scrolls no further."""
    node = wait_for(pyatspi.ROLE_PUSH_BUTTON, name)
    wx, wy, ww, wh = window_geometry()
    last = None
    for _ in range(30):
        x, y, w, h = settled(node)
        if x + w <= wx + ww - 64 or (x, y) == last:
            click(node)
            return node
        last = (x, y)
        click_at(wx + ww // 2, wy + wh - 120, button=5)
    fail("«%s» no entra en la ventana" % name)


def field(name):
    node = wait_for(pyatspi.ROLE_TEXT, name)
    wait_until("el campo tiene el foco", lambda: node.getState().contains(pyatspi.STATE_FOCUSED))
    return node


def chip(state):
    """The chip of a column, a toggle button "<nombre>, <n>"."""
    return find(application(), TOGGLE, None, match=lambda n: n.name.startswith(state + ", "))


def selected(state):
    node = chip(state)
    try:
        return node is not None and (node.getState().contains(pyatspi.STATE_CHECKED) or
                                     node.getState().contains(pyatspi.STATE_PRESSED))
    except Exception:  # rebuilt meanwhile
        return False


with Session("--sin-columnas-por-estado"):
    sign_in("ANA-VUELVE", "Entrar")
    resize(1400, 900)
    press_action("Mi tablero")
    wait_until("las columnas de Mi tablero se ven",
               lambda: {"Columna Pendiente", "Columna Activa", "Columna Realizada", "Columna Hoy",
                        "Columna Esta semana"} <= set(board_columns()))
    left = {name: extents(node)[0] for name, node in board_columns().items()}
    if not left["Columna Pendiente"] < left["Columna Activa"] < left["Columna Realizada"] < left["Columna Hoy"]:
        fail("las columnas no empiezan por los tres estados: %s" % left)
    screenshot("mi-tablero-1-escritorio")
    wait_until("la tarea empieza en Hoy", lambda: card_in("Columna Hoy"))

    # Between own columns, then to a state: it leaves its own column.
    drag_to("Columna Esta semana")
    screenshot("mi-tablero-2-esta-semana")
    drag_to("Columna Realizada")
    screenshot("mi-tablero-3-realizada")

    # A new own column from the header, then its menu.
    press(pyatspi.ROLE_PUSH_BUTTON, "Nueva columna")
    field("Ej. Esta semana, Esperando respuesta…")
    type_text("Esperando")
    press(pyatspi.ROLE_PUSH_BUTTON, "Guardar")
    wait_until("la columna Esperando está", lambda: "Columna Esperando" in board_columns())
    screenshot("mi-tablero-4-nueva-columna")

    press_in_view("Opciones de la columna Esperando")
    press(pyatspi.ROLE_PUSH_BUTTON, "Renombrar")
    field("Nombre")
    key("ctrl+a")
    type_text("Esperando respuesta")
    key("Return")
    wait_until("la columna se llama Esperando respuesta",
               lambda: "Columna Esperando respuesta" in board_columns() and
               "Columna Esperando" not in board_columns())
    screenshot("mi-tablero-5-renombrada")

    press_in_view("Opciones de la columna Esperando respuesta")
    press(pyatspi.ROLE_PUSH_BUTTON, "Cambiar color")
    press(pyatspi.ROLE_PUSH_BUTTON, "Color #F74553")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Color #F74553")
    screenshot("mi-tablero-6-color")

    # At a phone's width, the board view with its pages.
    resize(560, 900)
    press(pyatspi.ROLE_PUSH_BUTTON, "Mi tablero")
    press(TOGGLE, "Tablero")
    wait_until("los chips de las columnas se ven", lambda: chip("Pendiente") is not None and selected("Pendiente"))
    time.sleep(0.4)  # the view settles in
    screenshot("mi-tablero-7-deslizable")
    pager = wait_for(pyatspi.ROLE_PANEL, None, match=lambda n: n.name == "Páginas de las columnas")
    px, py, pw, ph = settled(pager)
    # A swipe to the left over the page, below its tasks.
    # Over half a page to the left, held still, then let go: the next page.
    y = py + ph - 140
    move_to(px + pw * 8 // 10, y)
    xdotool("mousedown", 1)
    for i in range(1, 13):
        move_to(px + pw * 8 // 10 - (pw * 5 // 10) * i // 12, y)
        time.sleep(0.03)
    time.sleep(0.4)
    xdotool("mouseup", 1)
    wait_until("Activa quedó en vista", lambda: selected("Activa") and not selected("Pendiente"))
    screenshot("mi-tablero-8-activa")
    click(chip("Realizada"))
    wait_until("Realizada quedó en vista", lambda: selected("Realizada") and not selected("Activa"))
    screenshot("mi-tablero-9-realizada")

    # A tablet's width: the pages carry their column's header and the help
    # cannot be closed.
    resize(800, 900)
    wait_for(pyatspi.ROLE_LABEL, "Deslizá para cambiar de columna. Mantené apretada una tarea para moverla.")
    wait_until("Realizada sigue en vista", lambda: selected("Realizada"))
    time.sleep(0.4)
    screenshot("mi-tablero-10-tableta")
    print("ok: en el escritorio la tarea pasó de Hoy a Esta semana y a Realizada arrastrándola, la columna "
          "Esperando se creó, pasó a llamarse Esperando respuesta y cambió de color; a 560 px la vista "
          "Tablero pasó de Pendiente a Activa deslizando y a Realizada con su chip, que siguió en vista a 800 px")
