#!/usr/bin/python3
"""Ana comes back to the workspace, opens a chat and its emoji menu: the
sticker tab lists her two stickers (one a favourite) over the pack of 24.
Its add button opens the desktop's open dialog for pictures; the picture
chosen there opens the sticker editor framed, and "Crear sticker" adds it to
her collection. Run by stickers_journey.sh inside its own sessions.
"""
import os
import struct
import time
import zlib

import pyatspi

from journey import INVITACION, WORK, Session, application, click, find, find_all, focused, key, press, \
    screenshot, type_text, wait_for, wait_until

PACK = ["aplausos", "atencion", "bicho", "cafe", "chincheta", "cohete", "festejo", "fuego", "fuerza", "gracias",
        "idea", "importante", "listo", "manos-arriba", "mirando", "nervios", "no", "objetivo", "pensando",
        "pregunta", "pulgar-abajo", "pulgar-arriba", "reloj", "risa"]


def png(path, width, height):
    """A plain orange PNG, written without any imaging library."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\xe0\x70\x20" * width for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def botones_sticker():
    """Every showing button named "Sticker": the chat's sticker bubbles and the panel's own stickers."""
    return len(find_all(application(), pyatspi.ROLE_PUSH_BUTTON, "Sticker"))


with Session():
    wait_for(pyatspi.ROLE_TEXT, INVITACION)
    wait_until("el campo de invitación tiene el foco",
               lambda: focused() is not None and focused().name == INVITACION)
    type_text("ANA-VUELVE")
    press(pyatspi.ROLE_PUSH_BUTTON, "Continuar")
    time.sleep(0.5)  # the page slides in
    press(pyatspi.ROLE_PUSH_BUTTON, "Entrar")
    wait_for(pyatspi.ROLE_SCROLL_PANE, "Lista de chats")
    click(wait_for(pyatspi.ROLE_TEXT, "Buscar o empezar un nuevo chat…"))
    type_text("Mart")
    click(wait_until("la fila de Martín", lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, "Martín Gómez")))
    composer = wait_for(pyatspi.ROLE_TEXT, "Escribí un mensaje…")

    time.sleep(1)  # the chat's bubbles settle
    en_el_chat = botones_sticker()
    press(pyatspi.ROLE_PUSH_BUTTON, "Emojis")
    press(pyatspi.ROLE_PAGE_TAB, "Stickers")
    wait_for(pyatspi.ROLE_LABEL, "FAVORITOS")
    wait_for(pyatspi.ROLE_LABEL, "MIS STICKERS")
    wait_until("sus dos stickers", lambda: botones_sticker() - en_el_chat == 2)
    wait_for(pyatspi.ROLE_LABEL, "ZAVILO")
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Sticker " + PACK[0])
    screenshot("stickers-1-panel")

    foto = os.path.join(WORK, "gato.png")
    png(foto, 600, 400)
    press(pyatspi.ROLE_PUSH_BUTTON, "Agregar un sticker")
    wait_for(pyatspi.ROLE_FILE_CHOOSER, "Elegí una imagen")
    screenshot("stickers-2-elegir")
    key("ctrl+l")
    time.sleep(0.3)
    type_text(foto)
    time.sleep(0.5)
    press(pyatspi.ROLE_PUSH_BUTTON, "Abrir")

    wait_for(pyatspi.ROLE_LABEL, "Arrastrá y hacé zoom para elegir qué parte va al sticker.")
    crear = wait_for(pyatspi.ROLE_PUSH_BUTTON, "Crear sticker")
    time.sleep(0.5)
    screenshot("stickers-3-editor")
    click(crear)
    wait_until("el sticker nuevo está en su colección", lambda: botones_sticker() - en_el_chat == 3, 30)
    screenshot("stickers-4-nuevo")
    print("ok: la pestaña de stickers muestra los de Ana y el pack; el + abre el diálogo de imágenes y el editor, "
          "y el sticker creado entra en la colección")
