#!/usr/bin/python3
"""A message becomes a task, on the real program: Ana comes back with her
re-access code, opens her product group and right-clicks Martín's message
about the new texts. From its menu she makes it a task: the sheet suggests
the message's words as the title; she opens the destination list and picks
the group, takes the task herself, sets it due tomorrow, adds two subtasks
with the keyboard and creates it. The toast says where it went and the
message shows its task mark. Then, in her private chat with Martín, the
header's new-task button opens the same sheet with the chat as destination,
and the toast says it stays between the two of them.
Run by tarea_desde_mensaje_journey.sh inside its own sessions.
"""
import pyatspi

from journey import Session, application, click, fail, find, find_all, focused, in_feed, key, press, resize, screenshot, \
    sign_in, to_newest, type_text, wait_for, wait_gone, wait_until

MENSAJE = "Subí los textos nuevos al tablero, ya pueden revisarlos."


def task_mark_beside(message):
    """The "Tarea" mark of the message's own bubble: found under the
    nearest ancestor of its words that holds no other message's words."""
    node = message
    for _ in range(6):
        node = node.parent
        if node is None:
            return None
        words = [n for n in find_all(node, pyatspi.ROLE_LABEL) if n.name and len(n.name) > 20]
        if any(n.name != MENSAJE for n in words):
            return None
        # The plain mark, or the task's place once its board by state has it.
        mark = find(node, pyatspi.ROLE_LABEL, "Tarea") or find(node, pyatspi.ROLE_PUSH_BUTTON, "Abrir la tarea")
        if mark is not None:
            return mark
    return None


def pick_destination(name):
    """A row of the sheet's list of destinations (the chat list has rows of
    the same names)."""
    lista = wait_for(pyatspi.ROLE_SCROLL_PANE, "Destinos")
    click(wait_until("el destino «%s» en la lista" % name, lambda: find(lista, pyatspi.ROLE_PUSH_BUTTON, name)))


def add_subtask(text):
    """Typed into the new-subtask field, which keeps the focus after Enter."""
    campo = wait_for(pyatspi.ROLE_TEXT, "Agregar subtarea")
    if focused() is None or focused().name != "Agregar subtarea":
        click(campo)
        wait_until("el campo de subtareas tiene el foco",
                   lambda: focused() is not None and focused().name == "Agregar subtarea")
    type_text(text)
    key("Return")
    wait_for(pyatspi.ROLE_TEXT, "Subtarea", match=lambda n: n.queryText().getText(0, -1) == text)


with Session():
    sign_in("ANA-VUELVE", "Entrar")
    resize(1280, 800)
    press(pyatspi.ROLE_PUSH_BUTTON, "Equipo de producto")
    to_newest(MENSAJE)
    if task_mark_beside(in_feed(MENSAJE)) is not None:
        fail("el mensaje ya tenía la marca de tarea")

    click(in_feed(MENSAJE), button=3)
    item = wait_until("el menú ofrece hacerlo tarea",
                      lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, "Convertir en tarea")
                      or find(application(), pyatspi.ROLE_PUSH_BUTTON, "Tarea en este grupo"))
    click(item)

    titulo = wait_for(pyatspi.ROLE_TEXT, "Título de la tarea")
    wait_until("el título sugerido es el mensaje", lambda: titulo.queryText().getText(0, -1) == MENSAJE)
    press(pyatspi.ROLE_PUSH_BUTTON, "Tablero de destino: Equipo de producto. Cambiar")
    pick_destination("Soporte")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Tablero de destino: Soporte. Cambiar")
    # Back to the message's own group, whose board gets the task.
    press(pyatspi.ROLE_PUSH_BUTTON, "Tablero de destino: Soporte. Cambiar")
    pick_destination("Equipo de producto")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Tablero de destino: Equipo de producto. Cambiar")
    press(pyatspi.ROLE_PUSH_BUTTON, "Yo me encargo")
    press(pyatspi.ROLE_PUSH_BUTTON, "Mañana")
    add_subtask("Revisar los textos")
    add_subtask("Probar los botones")
    screenshot("tarea-1-hoja")
    press(pyatspi.ROLE_PUSH_BUTTON, "Crear tarea")

    wait_for(pyatspi.ROLE_LABEL, "Tarea creada")
    wait_for(pyatspi.ROLE_LABEL, "Ya está en el tablero de Equipo de producto")
    wait_gone(pyatspi.ROLE_TEXT, "Título de la tarea")
    wait_until("el mensaje muestra su marca de tarea", lambda: task_mark_beside(in_feed(MENSAJE)))
    screenshot("tarea-2-marca")

    press(pyatspi.ROLE_PUSH_BUTTON, "Martín Gómez")
    press(pyatspi.ROLE_PUSH_BUTTON, "Nueva tarea")
    titulo = wait_for(pyatspi.ROLE_TEXT, "Título de la tarea")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Tablero de destino: Martín Gómez. Cambiar")
    # The desktop dialog opens with the title focused.
    wait_until("el título tiene el foco", lambda: focused() is not None and focused().name == "Título de la tarea")
    type_text("Enviar el presupuesto")
    wait_until("el título dice lo escrito", lambda: titulo.queryText().getText(0, -1) == "Enviar el presupuesto")
    key("ctrl+Return")
    wait_for(pyatspi.ROLE_LABEL, "Quedó entre vos y Martín Gómez")
    screenshot("tarea-3-privada")
    print("ok: un mensaje se hizo tarea desde su menú con grupo, responsable, fecha y subtareas, y muestra su "
          "marca; la cabecera de un chat privado crea una tarea entre los dos")
