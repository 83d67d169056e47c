#!/usr/bin/python3
"""Ana comes back to the workspace, where GeoClue knows she is in the centre
of Buenos Aires. In Martín's chat she opens the attach menu with the mouse,
chooses "Ubicación", sees the map, "Tu ubicación actual" (the desktop finds
no address) and the coordinates with their precision, and sends it: the
location shows as a bubble in the chat. The system bus the program reaches
is the journey's own, with the stand-in GeoClue of tests/support on it. Run
by ubicacion_journey.sh inside its own sessions.
"""
import os
import subprocess
import time

import pyatspi

from journey import Session, abrir_chat, application, find_all, press, resize, screenshot, sign_in, wait_for, \
    wait_gone, wait_until

GEOCLUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "geoclue_falso.py")
COORDENADAS = "-34.6037, -58.3816"


def bus_de_sistema():
    """A bus of the journey's own in the place of the system bus, with the
    stand-in GeoClue on it; the program started afterwards finds it there."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True)
    direccion = bus.stdout.readline().strip()
    geoclue = subprocess.Popen(["/usr/bin/python3", GEOCLUE, "--bus", direccion,
                                "--lat", "-34.6037", "--lng", "-58.3816", "--precision", "35"])
    for _ in range(100):
        dueno = subprocess.run(["gdbus", "call", "--address", direccion, "--dest", "org.freedesktop.DBus",
                                "--object-path", "/org/freedesktop/DBus", "--method",
                                "org.freedesktop.DBus.NameHasOwner", "org.freedesktop.GeoClue2"],
                               capture_output=True, text=True).stdout
        if "true" in dueno:
            break
        time.sleep(0.1)
    else:
        raise SystemExit("GeoClue falso no arrancó")
    os.environ["DBUS_SYSTEM_BUS_ADDRESS"] = direccion
    return bus, geoclue


def burbujas():
    return find_all(application(), pyatspi.ROLE_PUSH_BUTTON, "Ubicación: " + COORDENADAS +
                    ". Tocá para abrirla en el mapa")


bus, geoclue = bus_de_sistema()
try:
    with Session():
        sign_in("ANA-VUELVE", "Entrar")
        abrir_chat("Mart", "Martín Gómez")
        antes = len(burbujas())

        press(pyatspi.ROLE_PUSH_BUTTON, "Adjuntar archivos")
        press(pyatspi.ROLE_PUSH_BUTTON, "Ubicación")
        wait_for(pyatspi.ROLE_LABEL, "Enviar tu ubicación")
        wait_for(pyatspi.ROLE_LINK, "Mapa de OpenStreetMap. Ver licencia")
        wait_for(pyatspi.ROLE_LABEL, "Tu ubicación actual")
        wait_for(pyatspi.ROLE_LABEL, COORDENADAS + " · Precisión: 35 m")
        time.sleep(1)  # the map's tiles come in
        screenshot("ubicacion-1-hoja-1400")
        for ancho, alto in ((1280, 800), (800, 700), (560, 800)):
            resize(ancho, alto)
            wait_for(pyatspi.ROLE_PUSH_BUTTON, "Enviar ubicación")
            screenshot("ubicacion-2-hoja-%dx%d" % (ancho, alto))
        resize(1280, 800)

        press(pyatspi.ROLE_PUSH_BUTTON, "Enviar ubicación")
        wait_gone(pyatspi.ROLE_LABEL, "Enviar tu ubicación")
        wait_until("la burbuja de la ubicación enviada", lambda: len(burbujas()) == antes + 1, 30)
        time.sleep(1)
        screenshot("ubicacion-3-enviada")
finally:
    for proceso in (geoclue, bus):
        proceso.terminate()
        proceso.wait(timeout=10)
