#!/usr/bin/python3
"""The personal board in the real program, at desktop and phone widths:
Ana opens the rail's "Mi tablero", sees her board's three states, opens
"Revisar textos del tablero" and marks it "Realizada" from the overview's
task page; at 560 px she goes to the chats and back to "Mi tablero" through
the bottom bar, turns to Realizada in the header of states, opens the same
task and sets it back to "Activa"; at 800 px the section fills the window. Run by resumen_journey.sh inside its own sessions.
"""
import pyatspi

from journey import Session, application, click, fail, find, key, press, press_action, resize, screenshot, sign_in, \
    wait_for, wait_gone, wait_until

TAREA = "Revisar textos del tablero"
ESTADOS = ("Pendiente", "Activa", "Realizada")
TOGGLE = pyatspi.ROLE_TOGGLE_BUTTON


def checked(node):
    try:
        return node.getState().contains(pyatspi.STATE_CHECKED) or node.getState().contains(pyatspi.STATE_PRESSED)
    except Exception:  # rebuilt meanwhile
        return False


def sees_the_states(role=pyatspi.ROLE_HEADING):
    for estado in ESTADOS:
        # The board's bracket of each state is a heading "<estado>, <n> tareas, …"; the
        # phone's header of states has a button "<estado>, <n> tareas".
        wait_until("se ve el estado «%s»" % estado,
                   lambda: find(application(), role, None,
                                match=lambda n: n.name.startswith(estado + ", ")) is not None)


def change_state(to, width):
    """Opens the task from its card and moves it with the page's selector."""
    press(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    wait_for(pyatspi.ROLE_LABEL, "Detalle de tarea")
    wait_for(pyatspi.ROLE_LABEL, "Estado")
    screenshot("resumen-%d-detalle" % width)
    press(TOGGLE, to)
    wait_until("la tarea quedó en «%s»" % to,
               lambda: (lambda n: n is not None and checked(n))(find(application(), TOGGLE, to)))
    screenshot("resumen-%d-%s" % (width, to.lower()))
    # Escape closes the page, as its close button does.
    key("Escape")
    wait_gone(pyatspi.ROLE_LABEL, "Detalle de tarea")


with Session():
    sign_in("ANA-VUELVE", "Entrar")
    resize(1280, 800)
    press_action("Mi tablero")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    sees_the_states()
    screenshot("resumen-1280-mi-tablero")
    change_state("Realizada", 1280)

    resize(560, 800)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Mi tablero")
    press(pyatspi.ROLE_PUSH_BUTTON, "Chats")
    wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    press(pyatspi.ROLE_PUSH_BUTTON, "Mi tablero")
    sees_the_states(pyatspi.ROLE_PUSH_BUTTON)
    click(wait_for(pyatspi.ROLE_PUSH_BUTTON, None, match=lambda n: n.name.startswith("Realizada, ")))
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    screenshot("resumen-560-mi-tablero")
    change_state("Activa", 560)
    if find(application(), pyatspi.ROLE_PUSH_BUTTON, "Mi tablero") is None:
        fail("la barra de abajo no volvió con la lista")

    # On a tablet the section fills the window, the chat pane aside.
    resize(800, 700)
    sees_the_states()
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    screenshot("resumen-800-mi-tablero")
    print("ok: a 1280 y a 560 px «Mi tablero» mostró las tareas por estado y la tarea cambió de estado desde su "
          "página del resumen")
