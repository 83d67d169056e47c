#!/usr/bin/python3
"""Runs widget tests over and over, many at once, to catch the rare ones that
fail or hang only under load. Each run goes through the tests' own display
script with its output on a pipe, as CTest reads it. When a test has printed
its pass and ten seconds later its processes have not ended (or something
still holds its output open), the stacks of every process of the run are
saved with gdb; the output of a failed or held run is kept too.

  scripts/vigilar_pruebas.py BUILD_DIR OUT_DIR [--regex R] [--veces N] [--a-la-vez P]

BUILD_DIR is a configured build whose tests are listed with CTest; run it
inside a session bus (dbus-run-session) as the test command does. Do not
rebuild BUILD_DIR while it runs: the tests load its libraries.
"""
import argparse
import itertools
import json
import os
import pathlib
import random
import subprocess
import threading
import time

PASO = b"[  PASSED  ]"


def pruebas(build, regex):
    argumentos = ["ctest", "--show-only=json-v1", "-L", "widgets"] + (["-R", regex] if regex else [])
    salida = subprocess.run(argumentos, cwd=build, capture_output=True, text=True, check=True).stdout
    for prueba in json.loads(salida)["tests"]:
        orden = prueba.get("command", [])
        if len(orden) >= 3:
            yield orden[:3]  # the display script, the program, its filter


def arbol(pid):
    """The process and all its descendants."""
    pendientes, hallados = [pid], []
    while pendientes:
        p = pendientes.pop()
        hallados.append(p)
        try:
            for hilo in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{hilo}/children") as hijos:
                    pendientes += [int(h) for h in hijos.read().split()]
        except OSError:
            pass
    return hallados


def duenos_del_tubo(inodo):
    """Processes that hold the pipe `inodo` open."""
    duenos = []
    for p in filter(str.isdigit, os.listdir("/proc")):
        try:
            if any(os.readlink(f"/proc/{p}/fd/{fd}") == f"pipe:[{inodo}]" for fd in os.listdir(f"/proc/{p}/fd")):
                duenos.append(int(p))
        except OSError:
            pass
    return duenos


def pilas(pids, carpeta):
    carpeta.mkdir(parents=True, exist_ok=True)
    for p in pids:
        try:
            with open(f"/proc/{p}/cmdline") as f:
                orden = f.read().replace("\0", " ")
            with open(f"/proc/{p}/wchan") as f:
                espera = f.read()
        except OSError:
            continue
        gdb = subprocess.run(["gdb", "-p", str(p), "-batch", "-ex", "thread apply all bt"],
                             capture_output=True, text=True, timeout=180)
        (carpeta / f"{p}.txt").write_text(f"{orden}\nwchan={espera}\n\n{gdb.stdout}\n{gdb.stderr}")


class Vigia:
    def __init__(self, salida, lista, veces, a_la_vez):
        self.salida, self.lista, self.veces, self.a_la_vez = salida, lista, veces, a_la_vez
        self.cuenta = itertools.count()
        self.cerrojo = threading.Lock()
        self.totales = {"corridas": 0, "fallidas": 0, "retenidas": 0}

    def correr(self, n, orden):
        proceso = subprocess.Popen(orden, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
        inodo = os.fstat(proceso.stdout.fileno()).st_ino
        leido, paso = bytearray(), [None]
        fin = threading.Event()

        def leer():
            while trozo := proceso.stdout.read1(65536):
                leido.extend(trozo)
                if paso[0] is None and PASO in leido:
                    paso[0] = time.monotonic()
            fin.set()

        lector = threading.Thread(target=leer, daemon=True)
        lector.start()
        comienzo, retenida = time.monotonic(), False
        while not fin.wait(0.5):
            ahora = time.monotonic()
            if paso[0] is not None and ahora - paso[0] > 10 and not retenida:
                retenida = True
                procesos = arbol(proceso.pid)
                procesos += [p for p in duenos_del_tubo(inodo) if p not in procesos]
                carpeta = self.salida / "retenidas" / str(n)
                pilas(procesos, carpeta)
                (carpeta / "que.txt").write_text(" ".join(orden) + f"\nvivo={proceso.poll() is None}\n")
            if ahora - comienzo > 150:
                break
        try:
            os.killpg(proceso.pid, 9)
        except OSError:
            pass
        proceso.wait()
        lector.join(5)
        fallida = b"[  PASSED  ] 1 test" not in leido
        with self.cerrojo:
            self.totales["corridas"] += 1
            self.totales["fallidas"] += fallida
            self.totales["retenidas"] += retenida
            if fallida or retenida:
                (self.salida / f"{n}.log").write_bytes(bytes(leido))
                print(("RETENIDA " if retenida else "FALLÓ ") + orden[-1], f"({n}.log)", flush=True)

    def trabajar(self):
        while (n := next(self.cuenta)) < self.veces:
            self.correr(n, random.choice(self.lista))

    def todo(self):
        hilos = [threading.Thread(target=self.trabajar) for _ in range(self.a_la_vez)]
        for h in hilos:
            h.start()
        for h in hilos:
            h.join()
        print(self.totales, flush=True)


def main():
    argumentos = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    argumentos.add_argument("build")
    argumentos.add_argument("salida")
    argumentos.add_argument("--regex", default="")
    argumentos.add_argument("--veces", type=int, default=1000)
    argumentos.add_argument("--a-la-vez", type=int, default=24)
    a = argumentos.parse_args()
    salida = pathlib.Path(a.salida)
    salida.mkdir(parents=True, exist_ok=True)
    lista = list(pruebas(a.build, a.regex))
    if not lista:
        raise SystemExit("vigilar_pruebas: ninguna prueba de pantalla coincide")
    Vigia(salida, lista, a.veces, a.a_la_vez).todo()


if __name__ == "__main__":
    main()
