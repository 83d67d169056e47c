#!/usr/bin/python3
"""The personal board in the real program, at desktop and phone widths:
Ana opens the rail's "Mi tablero", sees her board's three states and opens
"Revisar textos del tablero": it opens as inside its group, on the group's
task page ("Tablero de Equipo de producto"), and closing the page leaves her
on "Mi tablero". At 560 px she goes to the chats and back to "Mi tablero"
through the bottom bar, turns in the header of states to the task's state,
opens the same task and, from the page's actions, goes to its chat. At 800 px
the section fills the window. Run by resumen_journey.sh inside its own
sessions.
"""
import time

import pyatspi

from journey import Session, application, click, fail, find, press, press_action, resize, screenshot, sign_in, \
    wait_for, wait_gone, wait_until

TAREA = "Revisar textos del tablero"
GRUPO = "Equipo de producto"
PAGINA_DEL_GRUPO = "Tablero de " + GRUPO
ESTADOS = ("Pendiente", "Activa", "Realizada")


def sees_the_states(role=pyatspi.ROLE_HEADING):
    for estado in ESTADOS:
        # The board's bracket of each state is a heading "<estado>, <n> tareas, …"; the
        # phone's header of states has a button "<estado>, <n> tareas".
        wait_until("se ve el estado «%s»" % estado,
                   lambda: find(application(), role, None,
                                match=lambda n: n.name.startswith(estado + ", ")) is not None)


def to_the_state_of_the_task():
    """On the phone's pager, turns through the header of states to the page that shows the task."""
    sees_the_states(pyatspi.ROLE_PUSH_BUTTON)
    for estado in ESTADOS:
        click(wait_for(pyatspi.ROLE_PUSH_BUTTON, None, match=lambda n: n.name.startswith(estado + ", ")))
        end = time.monotonic() + 3
        while time.monotonic() < end:
            if find(application(), pyatspi.ROLE_PUSH_BUTTON, TAREA) is not None:
                return
            time.sleep(0.1)
    fail("ninguna página de estado muestra «%s»" % TAREA)


def opens_in_its_group(width):
    """Opens the task from its card: the group's task page shows, not the overview's."""
    press(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    wait_for(pyatspi.ROLE_HEADING, PAGINA_DEL_GRUPO)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Acciones de la tarea")
    if find(application(), pyatspi.ROLE_LABEL, "Detalle de tarea") is not None:
        fail("se abrió la página propia del resumen en lugar de la del grupo")
    screenshot("resumen-%d-en-su-grupo" % width)


with Session():
    sign_in("ANA-VUELVE", "Entrar")
    resize(1280, 800)
    press_action("Mi tablero")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    sees_the_states()
    screenshot("resumen-1280-mi-tablero")
    opens_in_its_group(1280)
    press(pyatspi.ROLE_PUSH_BUTTON, "Cerrar")
    wait_gone(pyatspi.ROLE_HEADING, PAGINA_DEL_GRUPO)
    sees_the_states()
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)

    resize(560, 800)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Mi tablero")
    press(pyatspi.ROLE_PUSH_BUTTON, "Chats")
    wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    press(pyatspi.ROLE_PUSH_BUTTON, "Mi tablero")
    to_the_state_of_the_task()
    screenshot("resumen-560-mi-tablero")
    opens_in_its_group(560)
    # "Ir al chat" leaves the page for the task's chat.
    press(pyatspi.ROLE_PUSH_BUTTON, "Acciones de la tarea")
    press(pyatspi.ROLE_PUSH_BUTTON, "Ir al chat")
    wait_gone(pyatspi.ROLE_HEADING, PAGINA_DEL_GRUPO)
    # The group's chat, its name in the header over the composer.
    wait_for(pyatspi.ROLE_TEXT, "Escribí un mensaje…")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, GRUPO)
    screenshot("resumen-560-chat-del-grupo")

    # Back to the list and to "Mi tablero"; on a tablet the section fills
    # the window, the chat pane aside.
    press(pyatspi.ROLE_PUSH_BUTTON, "Atrás")
    press(pyatspi.ROLE_PUSH_BUTTON, "Mi tablero")
    to_the_state_of_the_task()
    resize(800, 700)
    sees_the_states()
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    screenshot("resumen-800-mi-tablero")
    print("ok: a 1280 y a 560 px «Mi tablero» mostró las tareas por estado, la tarea se abrió en la página de su "
          "grupo y «Ir al chat» llevó al chat del grupo")
