#!/usr/bin/python3
"""A chat's bubbles under a person's mouse, on the real program: Ana comes
back with her re-access code and opens her chat with Lucía, which holds a
photo and a message with a reaction. A click on the photo opens the image
viewer; a right click on a message's words opens the message's menu and not
the toolkit's text menu, and opened at the right end of a message of hers,
by the window's edge, the menu shows whole inside the window; "Seleccionar" starts a selection and clicks on two
more messages select them (and they stay selected); a click on the reactions
pill opens the reactions panel and nothing over it. First at desktop width,
then at phone width, where the right click starts the selection at once.
Run by feed_journey.sh inside its own sessions.
"""
import subprocess
import time

import pyatspi

from journey import Session, application, click, click_at, extents, fail, find, in_feed, key, press_action, resize, \
    screenshot, settled, sign_in, wait_for, wait_gone, wait_until, window_geometry

FOTO = "Imagen de Ana Torres"
PASTILLA = "1 reacción: 👍 1. Reaccionaste con 👍"
# A caption of Ana's own photo: her bubbles stand by the window's right edge.
PIE_PROPIO = "Así lo veo en mi pantalla"
CON_REACCION = "Perfecto, lo ajusto hoy."
# Messages that show whole in the feed at both widths, and nowhere else in it.
OTROS = ["Así lo veo en mi pantalla", "Te mandé una nota de voz con el resumen de la reunión 🙌"]
# Longer than a long press: a menu that a stuck long press opens shows by then.
MAS_QUE_UNA_PRESION_LARGA = 1.2


def open_chat_with_lucia():
    click(wait_for(pyatspi.ROLE_PUSH_BUTTON, "Lucía Fernández"))
    in_feed(CON_REACCION)
    time.sleep(0.5)  # the feed settles at its newest message


def no_text_menu():
    """The toolkit's own menu of a selectable text ("Copy", "Select All") is
    a popup window of its own, where the message's menu is a layer of the
    program's window."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "zavilo"],
                         capture_output=True, text=True).stdout.split()
    for window_id in ids:
        kind = subprocess.run(["xprop", "-id", window_id, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True).stdout
        if "POPUP_MENU" in kind:
            fail("se abrió el menú propio del texto")


def selected(count):
    label = "1 mensaje seleccionado" if count == 1 else "%d mensajes seleccionados" % count
    wait_for(pyatspi.ROLE_LABEL, label)
    time.sleep(MAS_QUE_UNA_PRESION_LARGA)
    if find(application(), pyatspi.ROLE_LABEL, label) is None:
        fail("la selección no quedó en «%s»" % label)


def photo_opens_the_viewer(shot):
    click(wait_for(pyatspi.ROLE_PUSH_BUTTON, FOTO))
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Copiar imagen")
    screenshot(shot)
    key("Escape")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Copiar imagen")


def pill_opens_only_the_panel(shot):
    click(wait_for(pyatspi.ROLE_PUSH_BUTTON, PASTILLA))
    wait_for(pyatspi.ROLE_HEADING, "1 reacción")
    time.sleep(MAS_QUE_UNA_PRESION_LARGA)
    if find(application(), pyatspi.ROLE_PUSH_BUTTON, "Seleccionar") is not None:
        fail("el menú del mensaje se abrió sobre el panel de reacciones")
    screenshot(shot)
    key("Escape")
    wait_gone(pyatspi.ROLE_HEADING, "1 reacción")


def menu_whole_by_the_right_edge(shot):
    """A right click at the right end of one of her own messages, next to
    the window's edge: every row of the message's menu is inside the
    window."""
    x, y, width, height = settled(in_feed(PIE_PROPIO))
    click_at(x + width - 3, y + height // 2, button=3)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Info del mensaje")
    time.sleep(0.3)  # the card is placed once it is measured
    wx, wy, ww, wh = window_geometry()
    for name in ("Más emojis", "Responder", "Info del mensaje", "Eliminar"):
        row = find(application(), pyatspi.ROLE_PUSH_BUTTON, name)
        if row is None:
            fail("el menú no muestra «%s»" % name)
        rx, ry, rw, rh = extents(row)
        if rx < wx or ry < wy or rx + rw > wx + ww or ry + rh > wy + wh:
            fail("«%s» del menú queda fuera de la ventana: %s en %s" % (name, (rx, ry, rw, rh), (wx, wy, ww, wh)))
    screenshot(shot)
    key("Escape")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Info del mensaje")


def select_two_more():
    for number, words in enumerate(OTROS, start=2):
        click(in_feed(words))
        selected(number)
    press_action("Salir de la selección")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Salir de la selección")


with Session():
    sign_in("ANA-VUELVE", "Entrar")
    resize(1280, 800)
    open_chat_with_lucia()

    photo_opens_the_viewer("feed-1-visor")
    menu_whole_by_the_right_edge("feed-1-menu-al-borde")

    click(in_feed(CON_REACCION), button=3)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Seleccionar")
    no_text_menu()
    screenshot("feed-2-menu")
    click(find(application(), pyatspi.ROLE_PUSH_BUTTON, "Seleccionar"))
    selected(1)
    select_two_more()

    pill_opens_only_the_panel("feed-3-reacciones")

    # On a phone a right click starts the selection with that message.
    resize(560, 800)
    in_feed(CON_REACCION)
    photo_opens_the_viewer("feed-4-visor-telefono")
    click(in_feed(CON_REACCION), button=3)
    selected(1)
    no_text_menu()
    select_two_more()
    pill_opens_only_the_panel("feed-5-reacciones-telefono")
    print("ok: la foto abre el visor, el clic derecho abre el menú del mensaje (entero junto al borde), "
          "la selección toma clics y la pastilla abre solo sus reacciones, en escritorio y en teléfono")
