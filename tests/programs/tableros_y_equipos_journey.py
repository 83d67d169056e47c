#!/usr/bin/python3
"""Boards and teams on the real program: Ana opens her product group's
board and, from its title, the board switcher; with the mouse she picks
"Soporte" and its board shows. With Ctrl+K the switcher opens again with the
search focused: she types part of the product group's name, moves with the
arrows and opens it with Enter; Soporte is now among the recent boards.
Back in the chat she asks Soporte for a task from a message's menu ("Pedir a
otro equipo"), writes its title, creates it, and from the
notice's "Ver tablero" sees the task on Soporte's board.
Run by tableros_y_equipos_journey.sh inside its own sessions.
"""
import pyatspi

from journey import Session, application, click, find, focused, key, press, resize, screenshot, sign_in, \
    to_newest, type_text, wait_for, wait_gone, wait_until

MENSAJE = "Subí los textos nuevos al tablero, ya pueden revisarlos."
PEDIDO = "Revisar los textos con un cliente"


def titulo_del_tablero(nombre):
    return wait_for(pyatspi.ROLE_PUSH_BUTTON, "Cambiar de tablero. Ahora: Tablero de " + nombre)


def es_fila(nombre):
    """A switcher row reads its board's name, a comma and its open tasks."""
    return lambda n: n.name.startswith(nombre + ",")


def fila(nombre):
    return wait_until("se ve la fila «%s»" % nombre,
                      lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, None, es_fila(nombre)))


with Session():
    sign_in("ANA-VUELVE", "Entrar")
    resize(1280, 800)
    press(pyatspi.ROLE_PUSH_BUTTON, "Equipo de producto")
    press(pyatspi.ROLE_PUSH_BUTTON, "Tablero")

    # The mouse: the title opens the switcher under it.
    click(titulo_del_tablero("Equipo de producto"))
    wait_for(pyatspi.ROLE_TEXT, "Buscar tablero")
    fila("Mi tablero")
    screenshot("tableros-1-selector")
    click(fila("Tablero de Soporte"))
    wait_gone(pyatspi.ROLE_TEXT, "Buscar tablero")
    titulo_del_tablero("Soporte")

    # The keyboard: Ctrl+K, type to search, arrows and Enter.
    key("ctrl+k")
    buscar = wait_for(pyatspi.ROLE_TEXT, "Buscar tablero")
    wait_until("la búsqueda tiene el foco", lambda: focused() is not None and focused().name == "Buscar tablero")
    wait_for(pyatspi.ROLE_LABEL, "RECIENTES")
    type_text("produ")
    wait_until("la búsqueda deja fuera a Soporte",
               lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, None, es_fila("Tablero de Soporte")) is None)
    fila("Tablero de Equipo de producto")
    screenshot("tableros-2-busqueda")
    key("Down", "Up", "Return")
    wait_gone(pyatspi.ROLE_TEXT, "Buscar tablero")
    titulo_del_tablero("Equipo de producto")

    # A task asked of another team from a message's menu.
    press(pyatspi.ROLE_PUSH_BUTTON, "Volver al chat")
    click(to_newest(MENSAJE), button=3)
    press(pyatspi.ROLE_PUSH_BUTTON, "Pedir a otro equipo")
    titulo = wait_for(pyatspi.ROLE_TEXT, "Título")
    wait_until("el título sugerido es el mensaje", lambda: titulo.queryText().getText(0, -1) == MENSAJE)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Crear tarea para Soporte")
    click(titulo)
    key("ctrl+a")
    type_text(PEDIDO)
    wait_until("el título dice lo escrito", lambda: titulo.queryText().getText(0, -1) == PEDIDO)
    screenshot("tableros-3-pedido")
    press(pyatspi.ROLE_PUSH_BUTTON, "Crear tarea para Soporte")

    wait_for(pyatspi.ROLE_LABEL, "Tarea creada")
    press(pyatspi.ROLE_PUSH_BUTTON, "Ver tablero")
    titulo_del_tablero("Soporte")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, PEDIDO)
    screenshot("tableros-4-llego")

    print("ok: el tablero se cambió desde su título con el mouse y con Ctrl+K, búsqueda, flechas y Enter; una "
          "tarea pedida a Soporte desde el menú de un mensaje llegó a su tablero")
