#!/usr/bin/python3
"""A group task from its board and from the chat in the real program: Ana
opens "Equipo de producto"'s board by state, clicks the card of "Definir el
flujo de alta" and sees its page over the board with its place, Activa in
the column "Diseño"; Escape brings the board back. In "Soporte" she
sees the task that support asked the product team for under the message it
came from, and clicking it opens the product team's board with that task.
At a tablet's width the board comes as pages by state, and its card opens
the same page.
Run by tarea_del_tablero_journey.sh inside its own sessions.
"""
import pyatspi

from journey import Session, application, find, key, press, resize, screenshot, settled, sign_in, wait_for, \
    wait_gone, wait_until

TITULO = "Cambiar de tablero. Ahora: Tablero de Equipo de producto"
TAREA = "Definir el flujo de alta"
LUGAR = "Estado: Activa, columna Diseño. Cambiar"
HUELLA = "Tarea para Producto · Activa / Diseño · Mañana: Definir el flujo de alta"


with Session() as session:
    # Ana, who is in both groups, comes back with her code.
    sign_in(code="ANA-VUELVE", confirm="Entrar")
    press(pyatspi.ROLE_PUSH_BUTTON, "Equipo de producto")
    press(pyatspi.ROLE_PUSH_BUTTON, "Tablero")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TITULO)
    card = wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    settled(card)
    screenshot("tarea-del-tablero-1-tablero")

    # The card's click opens the task's page, with its place on the board.
    press(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, LUGAR)
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, TITULO)
    screenshot("tarea-del-tablero-2-pagina")
    key("Escape")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, LUGAR)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TITULO)

    # The trail under the message that support asked the product team from.
    press(pyatspi.ROLE_PUSH_BUTTON, "Soporte")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, TITULO)
    huella = wait_for(pyatspi.ROLE_PUSH_BUTTON, HUELLA)
    settled(huella)
    screenshot("tarea-del-tablero-3-huella")
    press(pyatspi.ROLE_PUSH_BUTTON, HUELLA)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TITULO)
    wait_until("la tarea pedida está en el tablero",
               lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, TAREA) is not None)
    screenshot("tarea-del-tablero-4-tablero-de-la-tarea")

    # A tablet's board: the chat beside the list opens it as pages by state,
    # whose card opens the task's page.
    resize(800, 700)
    press(pyatspi.ROLE_PUSH_BUTTON, "Tablero del grupo")
    card = wait_until("la tarjeta en las páginas del tablero",
                      lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, TAREA))
    settled(card)
    screenshot("tarea-del-tablero-5-tableta")
    press(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, LUGAR)
    screenshot("tarea-del-tablero-6-pagina-en-tableta")
    key("Escape")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, LUGAR)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, TAREA)
    print("ok: la tarjeta abrió la página de la tarea con su lugar en el tablero, Escape volvió al tablero, y la "
          "tarea pedida desde un mensaje de Soporte se abrió en el tablero que la tiene, también desde las páginas del "
          "tablero en una tableta")
