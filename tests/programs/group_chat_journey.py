#!/usr/bin/python3
"""A group chat as a hand on a mouse uses it: a click on a sender's name
above a bubble opens the member's profile sheet alone (no message menu over
it), at desktop and phone widths. Run by group_chat_journey.sh inside its own sessions.
"""
import pyatspi

from journey import Session, application, click, fail, find, find_all, key, press, resize, screenshot, sign_in, \
    wait_for, wait_gone, wait_until



def sender_name_opens_the_profile_alone(shot):
    nombre = wait_until("un mensaje de otra persona con su nombre",
                        lambda: next(iter(find_all(application(), pyatspi.ROLE_LABEL, "Lucía Fernández")), None))
    click(nombre)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Mandar mensaje")
    screenshot(shot)
    if find(application(), pyatspi.ROLE_PUSH_BUTTON, "Responder") is not None:
        fail("el nombre del remitente abrió también el menú del mensaje")
    key("Escape")
    wait_gone(pyatspi.ROLE_PUSH_BUTTON, "Mandar mensaje")


with Session():
    sign_in()
    press(pyatspi.ROLE_PUSH_BUTTON, "Equipo de producto")
    wait_for(pyatspi.ROLE_TEXT, "Escribí un mensaje…")
    sender_name_opens_the_profile_alone("grupo-1-perfil-en-la-computadora")
    resize(560, 800)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Atrás")
    sender_name_opens_the_profile_alone("grupo-2-perfil-en-el-telefono")
    print("ok: el nombre del remitente abre su perfil y nada más, en la computadora y en el teléfono")
