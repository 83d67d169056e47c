#!/usr/bin/python3
"""A task's page as a person meets it at desktop width: in "Equipo de
producto" the mark under the message that made a task opens the task on its
own page; the pencil enters edit mode, the title is rewritten, a subtask is
added with Return (saved at once) and Ctrl+S saves the rest, leaving edit
mode with the new title on the page. Run by tarea_journey.sh inside its own
sessions.
"""
import pyatspi

from journey import Session, application, click, fail, find, find_all, key, move_to, press, resize, screenshot, \
    sign_in, type_text, wait_for, wait_gone, wait_until, xdotool

GRUPO = "Equipo de producto"
TITULO = "Revisar textos del tablero"
NUEVO = "Revisar los textos del tablero"
SUBTAREA = "Pasar en limpio"


def heading(text):
    return find(application(), pyatspi.ROLE_HEADING, text) or find(application(), pyatspi.ROLE_LABEL, text)


with Session():
    # The main user comes back with the team's re-access code.
    sign_in("ANA-VUELVE", "Entrar")
    resize(1280, 800)
    lista = wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    click(wait_until("la fila de «%s»" % GRUPO, lambda: find(lista, pyatspi.ROLE_PUSH_BUTTON, GRUPO)))
    wait_until("se abrió «%s»" % GRUPO, lambda: len(find_all(application(), pyatspi.ROLE_PUSH_BUTTON, GRUPO)) >= 2)

    # The mark under the message that made the task.
    # The feed opens at the first unread message: the task's message is
    # further down.
    move_to(850, 400)
    xdotool("click", "--repeat", "15", "--delay", "40", "5")
    marca = wait_until("la marca de la tarea se ve", lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, "Abrir la tarea"))
    click(marca)
    wait_until("la página de la tarea muestra su título", lambda: heading(TITULO) is not None)
    screenshot("1-pagina-de-la-tarea")

    press(pyatspi.ROLE_PUSH_BUTTON, "Editar tarea")
    titulo = wait_for(pyatspi.ROLE_TEXT, "Nombre de la tarea")
    titulo.queryEditableText().setTextContents(NUEVO)
    wait_for(pyatspi.ROLE_LABEL, "Cambios sin guardar")

    click(wait_for(pyatspi.ROLE_TEXT, "Agregar subtarea"))
    type_text(SUBTAREA)
    key("Return")
    wait_for(pyatspi.ROLE_CHECK_BOX, SUBTAREA)
    screenshot("2-editando")

    key("ctrl+s")
    wait_gone(pyatspi.ROLE_LABEL, "Cambios sin guardar")
    wait_until("el título nuevo se lee en la página", lambda: heading(NUEVO) is not None)
    if find(application(), pyatspi.ROLE_TEXT, "Nombre de la tarea") is not None:
        fail("la página sigue en modo edición tras guardar")
    screenshot("3-guardada")
    print("ok: la tarea se abre desde su marca, se edita, suma una subtarea y se guarda con Ctrl+S")
