#!/usr/bin/python3
"""The shell's own screens with a real pointer, at 1280 and 560 px: the
welcome screen shows the logo; with the server away, the linking screen
shows its error with the dimmed code and "Reintentar"; once in, the
settings lead to the licence page (the sticker art's attribution) and back,
at both widths; the theme switches to dark from the settings. Run by
pantallas_del_shell_journey.sh inside its own sessions; ZAVILO_SCREENSHOTS
names a folder for the shots.
"""
import pyatspi

from journey import INVITACION, Session, application, click, fail, find, find_all, press, resize, screenshot, sign_in, \
    settled, start_server, stop, wait_for, wait_gone, wait_until

BUTTON, LABEL = pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL
QR = "Ya uso Zavilo en mi teléfono: entrar con QR"
TWEMOJI = "Twemoji (stickers de Zavilo)"


def at_both_widths(name, shows):
    """Screenshots at desktop and phone width, the screen still there."""
    for width in (1280, 560):
        resize(width, 800)
        settled(wait_for(*shows))
        screenshot("%s-%d" % (name, width))


def logo_shown():
    logos = [node for node in find_all(application(), pyatspi.ROLE_DRAWING_AREA, "Zavilo")]
    return logos[0] if logos else None


def open_licences_from_settings():
    click(wait_for(BUTTON, "Licencias"))
    settled(wait_for(LABEL, TWEMOJI))  # the page slides in
    if find(application(), LABEL, None, lambda node: "CC-BY 4.0" in node.name) is None:
        fail("la página de licencias no nombra la licencia CC-BY 4.0")


with Session() as session:
    wait_for(BUTTON, "Continuar")
    resize(1280, 800)
    wait_until("se ve el logo de la bienvenida", logo_shown)
    at_both_widths("bienvenida", (BUTTON, "Continuar"))

    # Without a server the pairing cannot start: the screen says so.
    stop(session.server)
    press(BUTTON, QR)
    at_both_widths("vincular-error", (BUTTON, "Reintentar"))
    press(BUTTON, "Tengo un link o código de invitación")
    wait_for(BUTTON, "Continuar")
    session.server = start_server()

    resize(1280, 800)
    click(wait_for(pyatspi.ROLE_TEXT, INVITACION))  # back from linking, the focus is elsewhere
    sign_in()
    press(BUTTON, "Configuración")
    open_licences_from_settings()
    screenshot("licencias-1280")
    press(BUTTON, "Atrás")
    wait_gone(LABEL, TWEMOJI)
    wait_for(BUTTON, "Licencias")

    # The phone reaches the settings through its menu.
    resize(560, 800)
    press(BUTTON, "Menú")
    press(BUTTON, "Configuración")
    open_licences_from_settings()
    screenshot("licencias-560")
    press(BUTTON, "Atrás")
    wait_gone(LABEL, TWEMOJI)

    press(BUTTON, "Tema")
    press(pyatspi.ROLE_PUSH_BUTTON, "Oscuro")
    press(BUTTON, "Listo")
    settled(wait_for(BUTTON, "Licencias"))
    screenshot("ajustes-oscuro-560")
    resize(1280, 800)
    settled(wait_for(BUTTON, "Licencias"))
    screenshot("ajustes-oscuro-1280")
    print("ok: el logo, el error de la vinculación, las licencias desde la configuración a 1280 y 560 px, "
          "y el tema oscuro")
