#!/usr/bin/python3
"""A group's information as a person meets it at desktop width: the group
opened with a click on its row, its information opened with the header's
button, the name changed through its pencil with the keyboard, the new name
shown in the panel and in the chat list; then the agents hub of the main menu
lists the connected assistant. Run by info_del_grupo_journey.sh inside its
own sessions.
"""
import pyatspi

from journey import Session, application, click, extents, fail, find, find_all, key, press, resize, screenshot, \
    sign_in, type_text, wait_for, wait_until

GRUPO = "Equipo de producto"
NUEVO = "Producto y diseño"


with Session():
    # The main user comes back with the team's re-access code: all of her chats.
    lista = sign_in("ANA-VUELVE", "Entrar")
    resize(1280, 800)
    click(wait_until("la fila del grupo", lambda: find(lista, pyatspi.ROLE_PUSH_BUTTON, GRUPO)))
    wait_until("se abrió el grupo", lambda: len(find_all(application(), pyatspi.ROLE_PUSH_BUTTON, GRUPO)) >= 2)

    # The header's title of a group opens its information in the right panel.
    titulo = [b for b in find_all(application(), pyatspi.ROLE_PUSH_BUTTON, GRUPO) if extents(b)[1] < 80]
    if not titulo:
        fail("la cabecera no tiene el título del grupo")
    click(titulo[0])
    wait_for(pyatspi.ROLE_LABEL, "Info del grupo")
    wait_for(pyatspi.ROLE_LABEL, "NOMBRE DEL GRUPO DE TRABAJO")
    screenshot("1-info-del-grupo")

    press(pyatspi.ROLE_PUSH_BUTTON, "Editar nombre")
    campo = wait_for(pyatspi.ROLE_TEXT, "Nombre del grupo de trabajo")
    if campo.queryText().getText(0, -1) != GRUPO:
        fail("el campo no trae el nombre actual")
    key("ctrl+a")
    type_text(NUEVO)
    key("Return")
    wait_until("el panel muestra el nombre nuevo",
               lambda: find(application(), pyatspi.ROLE_LABEL, NUEVO) is not None)
    wait_until("la lista muestra el nombre nuevo", lambda: find(lista, pyatspi.ROLE_PUSH_BUTTON, NUEVO) is not None)
    screenshot("2-renombrado")

    # The agents hub from the main menu: the connected assistant is listed.
    press(pyatspi.ROLE_PUSH_BUTTON, "Menú")
    press(pyatspi.ROLE_PUSH_BUTTON, "Agentes")
    wait_for(pyatspi.ROLE_LABEL, "Mi asistente")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Ver Claude en la notebook")
    screenshot("3-agentes")
    key("Escape")
