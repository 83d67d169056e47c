#!/usr/bin/python3
"""Ana comes back to the workspace and opens the product team's chat. From the
attach menu she writes a poll with two options and a closing time, sends it,
votes for one option and opens "Ver votos", where she is listed. On the
team's event she answers "No voy" and then "Voy" again, and the card's count
follows; the event's card opens the attendance sheet, whose "Agregar a mi
calendario" writes a calendar file in a private folder. In Martín's chat the
shared location shows as a map. Run by encuestas_journey.sh inside its own
sessions.
"""
import glob
import os
import stat
import subprocess
import time

import pyatspi

from journey import WORK, Session, abrir_chat, application, click, find, find_all, focused, key, press, screenshot, \
    sign_in, type_text, wait_for, wait_gone, wait_until

PREGUNTA = "Pizza o empanadas?"  # typed: plain keys only


with Session():
    sign_in("ANA-VUELVE", "Entrar")
    abrir_chat("Equipo", "Equipo de producto")

    # The poll, written through the attach menu.
    press(pyatspi.ROLE_PUSH_BUTTON, "Adjuntar archivos")
    press(pyatspi.ROLE_PUSH_BUTTON, "Encuesta")
    wait_until("la pregunta tiene el foco", lambda: focused() is not None and focused().name == "Hacé una pregunta")
    type_text(PREGUNTA)
    click(wait_until("la primera opción", lambda: find_all(application(), pyatspi.ROLE_TEXT, "+ Agregar")[0]))
    type_text("Pizza")
    key("Return")  # on to the next field
    type_text("Empanadas")
    # Writing in the last field offers one more.
    wait_until("una opción más", lambda: len(find_all(application(), pyatspi.ROLE_TEXT, "+ Agregar")) == 3)
    press(pyatspi.ROLE_TOGGLE_BUTTON, "Fijar fecha de cierre")
    wait_for(pyatspi.ROLE_LABEL, "Fecha de cierre")
    press(pyatspi.ROLE_PUSH_BUTTON, "Listo")
    wait_for(pyatspi.ROLE_LABEL, "Hora de cierre")
    press(pyatspi.ROLE_PUSH_BUTTON, "Listo")
    wait_until("el cierre elegido", lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, None,
                                                 match=lambda n: n.name.startswith("Cierra el ")))
    screenshot("encuestas-1-formulario")
    press(pyatspi.ROLE_PUSH_BUTTON, "Enviar encuesta")

    # The bubble: vote, then the votes sheet.
    opcion = wait_for(pyatspi.ROLE_PUSH_BUTTON, "Pizza: 0 votos, 0 %", seconds=30)
    time.sleep(0.5)  # the feed settles at its end
    click(opcion)
    wait_for(pyatspi.ROLE_PUSH_BUTTON, "Pizza: 1 voto, 100 %, elegida por vos")
    screenshot("encuestas-2-votada")
    wait_until("los botones de ver votos", lambda: len(find_all(application(), pyatspi.ROLE_PUSH_BUTTON, "Ver votos")) >= 2)
    # The newest poll is the lowest on screen.
    click(max(find_all(application(), pyatspi.ROLE_PUSH_BUTTON, "Ver votos"),
              key=lambda n: n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y))
    wait_for(pyatspi.ROLE_LABEL, "1 persona votó")
    wait_for(pyatspi.ROLE_LABEL, "1 voto · 100 %")
    screenshot("encuestas-3-votos")
    key("Escape")
    wait_gone(pyatspi.ROLE_LABEL, "1 persona votó")

    # The event: answers and the count on its card.
    wait_for(pyatspi.ROLE_LABEL, "2 van")
    press(pyatspi.ROLE_PUSH_BUTTON, "No voy")
    wait_for(pyatspi.ROLE_LABEL, "1 va")
    press(pyatspi.ROLE_PUSH_BUTTON, "Voy")
    wait_for(pyatspi.ROLE_LABEL, "2 van")
    screenshot("encuestas-4-evento")
    click(wait_until("la tarjeta del evento", lambda: find(
        application(), pyatspi.ROLE_PUSH_BUTTON, None, match=lambda n: n.name.startswith("Evento: Demo con clientes"))))
    wait_for(pyatspi.ROLE_LABEL, "Tu respuesta")
    wait_for(pyatspi.ROLE_HEADING, "Van · 2")
    screenshot("encuestas-5-asistencia")
    press(pyatspi.ROLE_PUSH_BUTTON, "Agregar a mi calendario")
    archivos = []
    wait_until("el archivo del calendario", lambda: archivos.extend(
        glob.glob(os.path.join(WORK, "home", ".cache", "zavilo", "abiertos", "*", "Demo con clientes.ics"))) or archivos)
    carpeta = os.path.dirname(archivos[0])
    if stat.S_IMODE(os.stat(carpeta).st_mode) != 0o700:
        raise SystemExit("la carpeta del calendario no es privada: %o" % stat.S_IMODE(os.stat(carpeta).st_mode))
    leido = subprocess.run(["/usr/bin/python3", "-c",
                            "import sys, icalendar\n"
                            "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                            "print([str(e['SUMMARY']) for e in cal.walk('VEVENT')])", archivos[0]],
                           capture_output=True, text=True, check=True).stdout.strip()
    if leido != "['Demo con clientes']":
        raise SystemExit("el calendario dice " + leido)
    key("Escape")
    wait_gone(pyatspi.ROLE_LABEL, "Tu respuesta")

    # A shared location, as a map.
    abrir_chat("Mart", "Martín Gómez")
    wait_until("la ubicación compartida", lambda: find(
        application(), pyatspi.ROLE_PUSH_BUTTON, None,
        match=lambda n: n.name.startswith("Ubicación: Av. Corrientes 1234")), 30)
    wait_for(pyatspi.ROLE_LINK, "Mapa de OpenStreetMap. Ver licencia")
    screenshot("encuestas-6-ubicacion")
