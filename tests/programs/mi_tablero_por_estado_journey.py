#!/usr/bin/python3
"""The personal board by state in the real program: at 1280 px Ana opens the
rail's "Mi tablero", drags "Revisar textos del tablero" from Activa onto the
Realizada column "Hecho" with the mouse, reads "Realizada para todos" and
presses "Deshacer", and the task is back where it was; at 560 px she presses
the floating "+" on the pager's Activa page, reads "Nace en Activa", chooses
"Tarea personal" and creates "Llamar al proveedor", which shows on her board. Run by mi_tablero_por_estado_journey.sh inside its
own sessions.
"""
import pyatspi

from journey import Session, application, centre, click, column_of, drag, extents, fail, find, press, \
    press_action, resize, screenshot, settled, sign_in, type_text, wait_for, wait_gone, wait_until, board_columns

TAREA = "Revisar textos del tablero"
NUEVA = "Llamar al proveedor"


def card():
    return find(application(), pyatspi.ROLE_PUSH_BUTTON, TAREA)


def column_of_card():
    node = card()
    return column_of(node) if node is not None else None


with Session():
    sign_in("ANA-VUELVE", "Entrar")
    resize(1280, 800)
    press_action("Mi tablero")
    settled(wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA))
    wait_until("se ven las columnas del tablero por estado", lambda: "Columna Hecho" in board_columns())
    antes = column_of_card()
    if antes is None or antes == "Columna Hecho":
        fail("la tarea no empieza en una columna de Activa: %s" % antes)
    screenshot("mi-tablero-por-estado-1280")

    x0, y0 = centre(card())
    tx, ty, tw, th = extents(board_columns()["Columna Hecho"])
    drag(x0, y0, tx + tw // 2, ty + min(th - 40, 160), steps=16)
    wait_for(pyatspi.ROLE_LABEL, "Realizada para todos")
    wait_until("la tarea está en Hecho", lambda: column_of_card() == "Columna Hecho")
    screenshot("mi-tablero-por-estado-movida")
    press(pyatspi.ROLE_PUSH_BUTTON, "Deshacer")
    wait_until("la tarea volvió a %s" % antes, lambda: column_of_card() == antes)
    screenshot("mi-tablero-por-estado-deshecha")

    resize(560, 800)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Mi tablero")
    press(pyatspi.ROLE_PUSH_BUTTON, "Nueva tarea, abrir")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Nueva tarea, cerrar")
    # The pager opens on Activa, which holds her task: a new one would start there.
    wait_for(pyatspi.ROLE_LABEL, "Nace en Activa")
    screenshot("mi-tablero-boton-mas-560")
    press(pyatspi.ROLE_PUSH_BUTTON, "Tarea personal. Solo para vos, en Mi tablero")
    titulo = wait_for(pyatspi.ROLE_TEXT, "Título de la tarea")
    click(titulo)
    wait_until("el título tiene el foco", lambda: titulo.getState().contains(pyatspi.STATE_FOCUSED))
    type_text(NUEVA)
    wait_until("el título dice lo escrito", lambda: titulo.queryText().getText(0, -1) == NUEVA)
    screenshot("mi-tablero-hoja-nueva-tarea-560")
    press(pyatspi.ROLE_PUSH_BUTTON, "Crear tarea")
    wait_gone(pyatspi.ROLE_TEXT, "Título de la tarea")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, NUEVA)
    screenshot("mi-tablero-tarea-nueva-560")
    print("ok: en el escritorio la tarea arrastrada a Hecho quedó Realizada para todos y «Deshacer» la devolvió; "
          "a 560 px el «+» creó una tarea personal que se ve en Mi tablero")
