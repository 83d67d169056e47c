#!/usr/bin/python3
"""A person's mouse and keyboard reach the program: the window moves when
dragged by its top, maximises and restores on a double click there and
offers its menu on a right click; the invitation field has the focus at
start and Tab walks to "Continuar"; at phone width a chat opened with a click
takes typing in its composer and sends with Return. Run by input_journey.sh
inside its own sessions.
"""
import subprocess
import time

import pyatspi

from journey import INVITACION, Session, application, click, click_at, drag, extents, fail, find, find_named, focused, \
    key, clear_of_window_buttons, \
    resize, screenshot, sign_in, type_text, wait_for, wait_gone, wait_until, window, window_geometry


def maximised():
    state = subprocess.run(["xprop", "-id", window(), "_NET_WM_STATE"], capture_output=True, text=True).stdout
    return "_NET_WM_STATE_MAXIMIZED_HORZ" in state


def focused_name():
    node = focused()
    return node.name if node is not None else None


with Session():
    wait_for(pyatspi.ROLE_TEXT, INVITACION)
    wait_until("el campo de invitación tiene el foco al empezar", lambda: focused_name() == INVITACION)
    key("Tab")
    wait_until("Tab lleva el foco a «Continuar»", lambda: focused_name() == "Continuar")
    key("shift+Tab")
    wait_until("Mayús+Tab lo devuelve al campo", lambda: focused_name() == INVITACION)

    # The welcome screen's top is empty background: the window's handle.
    x, y, width, _ = window_geometry()
    drag(x + 300, y + 15, x + 380, y + 55)
    # The window system takes over from the move that crossed the threshold.
    wait_until("la ventana se movió al arrastrarla desde arriba",
               lambda: window_geometry()[0] >= x + 30 and window_geometry()[1] >= y + 15)
    x, y, width, _ = window_geometry()
    click_at(x + 300, y + 15, repeat=2)
    wait_until("un doble clic arriba maximiza", maximised)
    x, y, width, _ = window_geometry()
    click_at(x + 300, y + 15, repeat=2)
    wait_until("otro doble clic restaura", lambda: not maximised())
    x, y, width, _ = window_geometry()
    click_at(x + 300, y + 15, button=3)
    wait_for(pyatspi.ROLE_MENU_ITEM, "Minimizar")
    screenshot("entrada-1-menu-de-ventana")
    key("Escape")
    wait_gone(pyatspi.ROLE_MENU_ITEM, "Minimizar")

    lista = sign_in()
    walked = []
    for _ in range(6):
        key("Tab")
        time.sleep(0.1)
        walked.append(focused_name())
    if len(set(walked)) < 5:
        fail("Tab no recorre los controles del workspace: " + repr(walked))

    resize(560, 800)
    lista = wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    fila = wait_until("la lista tiene filas", lambda: find_named(lista))
    click(fila)
    composer = wait_for(pyatspi.ROLE_TEXT, "Escribí un mensaje…")
    click(composer)
    wait_until("el composer toma el foco con un clic", lambda: focused_name() == "Escribí un mensaje…")
    texto = "Hola desde el teléfono"
    type_text(texto)
    wait_until("el composer muestra lo escrito", lambda: composer.queryText().getText(0, -1) == texto)
    key("Return")
    wait_for(pyatspi.ROLE_LABEL, texto)
    wait_until("el composer quedó vacío", lambda: composer.queryText().getText(0, -1) == "")
    screenshot("entrada-2-telefono")
    clear_of_window_buttons(wait_for(pyatspi.ROLE_PUSH_BUTTON, "Más opciones"), "Más opciones")

    # Back to the list with a swipe from the feed's margin (words and buttons
    # keep their own drags), and into the chat again with a click on the
    # row's picture.
    x, y, width, height = window_geometry()
    drag(x + 12, y + height // 2, x + width - 40, y + height // 2, steps=20)
    lista = wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    time.sleep(0.5)  # the swiped page finishes leaving
    fx, fy, _, fheight = extents(wait_until("la lista tiene filas", lambda: find_named(lista)))
    click_at(fx + 30, fy + fheight // 2)
    wait_for(pyatspi.ROLE_TEXT, "Escribí un mensaje…")
    wait_until("la página terminó de entrar", lambda: extents(wait_for(pyatspi.ROLE_PUSH_BUTTON, "Atrás"))[0] < x + 60)
    clear_of_window_buttons(wait_for(pyatspi.ROLE_PUSH_BUTTON, "Más opciones"), "Más opciones")
    print("ok: ventana arrastrada, maximizada, restaurada y con su menú; Tab en la bienvenida; "
          "en el teléfono un chat abierto con un clic, escrito y enviado con Enter, y otra vez desde su foto")
