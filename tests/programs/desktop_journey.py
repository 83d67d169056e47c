#!/usr/bin/python3
"""The desktop reached through the runner's plugins, in the real program: a
chat link handed over by a second start opens the chat (application access),
the emoji menu lists the desktop's emoji (emoji table) and a pick goes into
the composer, a message copied from its menu pastes back into the composer
(clipboard), and without a tray the window's close button ends the program
(window management). Run by desktop_journey.sh inside its own sessions.
"""
import os
import subprocess

import pyatspi

from journey import BIN, Session, application, click, extents, fail, find_all, key, press, screenshot, sign_in, \
    wait_for, wait_until


def composer_text(composer):
    return composer.queryText().getText(0, -1)


with Session() as session:
    sign_in("ANA-VUELVE", confirm="Entrar")
    second = subprocess.run([os.path.join(BIN, "zavilo"), "zavilo://chat/c-lucia"], timeout=20,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if second.returncode != 0:
        fail("el segundo arranque terminó con %d" % second.returncode)
    wait_for(pyatspi.ROLE_LABEL, "Lucía Fernández")
    composer = wait_for(pyatspi.ROLE_TEXT, "Escribí un mensaje…")

    press(pyatspi.ROLE_PUSH_BUTTON, "Emojis")
    press(pyatspi.ROLE_PUSH_BUTTON, "Caras y emociones")
    grinning = wait_for(pyatspi.ROLE_PUSH_BUTTON, "grinning face")
    screenshot("escritorio-1-emojis")
    click(grinning)
    wait_until("el emoji elegido está en el composer", lambda: composer_text(composer) == "😀")
    key("Escape")
    click(composer)
    key("End")
    key("space", "h", "o", "l", "a", "Return")
    wait_until("el composer quedó vacío", lambda: composer_text(composer) == "")
    # The chat list's preview says it too: the bubble is the one in the feed, to its right.
    sent = wait_until("el mensaje está en el chat",
                      lambda: max(find_all(application(), pyatspi.ROLE_LABEL, "😀 hola"),
                                  key=lambda label: extents(label)[0], default=None))

    click(sent, button=3)
    press(pyatspi.ROLE_PUSH_BUTTON, "Copiar")
    wait_for(pyatspi.ROLE_LABEL, "Mensaje copiado")
    click(composer)
    key("ctrl+v")
    wait_until("lo copiado se pega en el composer", lambda: composer_text(composer) == "😀 hola")
    screenshot("escritorio-2-pegado")

    press(pyatspi.ROLE_PUSH_BUTTON, "Cerrar")
    wait_until("sin bandeja, cerrar la ventana termina el programa", lambda: session.app.poll() is not None)
    print("ok: el enlace de otro arranque abrió el chat, el emoji y lo copiado llegaron al composer, "
          "y la X cerró el programa")
