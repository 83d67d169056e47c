#!/usr/bin/python3
"""The phone's home screen and chat screen as a new user meets them, with
the pointer: at 560 px the top bar's "Mi estado" opens the status picker,
the floating "Nuevo chat" button over the list's corner
opens the new chat page, a chat's menu selects its newest message with
"Seleccionar mensajes", and a PDF opens with its whole name in the viewer's
bar, at 560, 800 and 1280 px. Run by inicio_del_telefono_journey.sh inside its
own sessions; screenshots when ZAVILO_SCREENSHOTS names a folder.
"""
import time

import pyatspi

from journey import Session, application, centre, click, extents, fail, find, key, move_to, resize, screenshot, \
    sign_in, wait_for, wait_gone, wait_until, window_geometry, xdotool

BUTTON, LABEL = pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL
PDF = "Presupuesto 2025.pdf"
LIST = (pyatspi.ROLE_SCROLL_PANE, "Lista de chats")


def home():
    wait_for(*LIST)
    wait_for(LABEL, "Zavilo")


def viewer_title():
    """The file name in the PDF viewer's bar, beside its close button."""
    close = find(application(), BUTTON, "Cerrar (Esc)")
    if close is None or close.parent is None:
        return None
    title = find(close.parent, LABEL, None, lambda n: n.name.lower().endswith(".pdf"))
    return title.name if title is not None else None


def scroll_feed_to_its_start():
    feed = wait_for(pyatspi.ROLE_SCROLL_PANE, "Mensajes")
    x, y = centre(feed)
    move_to(x, y)
    for _ in range(25):
        xdotool("click", "4")


def open_chat(name):
    click(wait_for(BUTTON, name))
    wait_for(pyatspi.ROLE_TEXT, "Escribí un mensaje…")
    time.sleep(0.5)  # the level slides in and the feed settles


with Session():
    # Ana, back on a new device, has the chats of the seeded workspace.
    sign_in("ANA-VUELVE", "Entrar")
    resize(560, 800)
    home()
    screenshot("inicio-560")

    # "Mi estado" in the top bar opens the status picker.
    click(wait_for(BUTTON, "Mi estado"))
    wait_for(BUTTON, "Crear estado personalizado")
    screenshot("mi-estado-560")
    key("Escape")
    wait_gone(BUTTON, "Crear estado personalizado")
    home()

    # The new-chat button floats over the list's bottom right corner.
    nuevo = wait_for(BUTTON, "Nuevo chat")
    x, y, w, h = extents(nuevo)
    wx, wy, ww, wh = window_geometry()
    if x + w < wx + ww * 0.75 or y + h < wy + wh * 0.7:
        fail("«Nuevo chat» no flota en la esquina de la lista: %s en %s" % ((x, y, w, h), (wx, wy, ww, wh)))
    click(nuevo)
    wait_for(LABEL, "CONTACTOS EN ZAVILO")
    screenshot("nuevo-chat-560")
    click(wait_for(BUTTON, "Atrás"))
    home()

    # The chat's menu selects its newest message.
    open_chat("Martín Gómez")
    screenshot("chat-560")
    click(wait_for(BUTTON, "Más opciones"))
    seleccionar = wait_for(BUTTON, "Seleccionar mensajes")
    screenshot("menu-del-chat-560")
    click(seleccionar)
    wait_for(LABEL, "1 mensaje seleccionado")
    key("Escape")
    wait_gone(LABEL, "1 mensaje seleccionado")

    # The PDF viewer's bar names the whole file from the start, at each width.
    for width, height in ((560, 800), (800, 700), (1280, 800)):
        resize(width, height)
        scroll_feed_to_its_start()
        click(wait_for(BUTTON, "Ver " + PDF))
        wait_for(BUTTON, "Cerrar (Esc)")
        wait_until("a %d px la barra del visor nombra «%s» entero" % (width, PDF), lambda: viewer_title() == PDF)
        time.sleep(0.5)  # the document is read and the bar settles
        screenshot("visor-pdf-%d" % width)
        if viewer_title() != PDF:
            fail("a %d px el visor dice «%s»" % (width, viewer_title()))
        key("Escape")
        wait_gone(BUTTON, "Cerrar (Esc)")
        screenshot("chat-%d" % width)

    print("ok: a 560 px «Mi estado» y el botón flotante «Nuevo chat» llevan a lo suyo, el menú del chat selecciona "
          "su último mensaje y el visor de PDF nombra el archivo entero a 560, 800 y 1280 px")
