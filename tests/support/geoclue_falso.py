#!/usr/bin/python3
"""A stand-in for GeoClue 2 on a bus of the tests' own: the manager hands out
clients, a started client reports one location (or is refused, or stays
silent), and every call it got can be read back.

    geoclue_falso.py --bus ADDRESS [--responder fija|negar|callar]
                     [--lat D] [--lng D] [--precision D]

"fija" announces the location as soon as a client starts; "negar" refuses
Start as GeoClue does when the person (or its agent) denies the application;
"callar" starts and never answers until the test method Emitir is called.
It asks for the application's DesktopId before it starts a client, as
GeoClue does. Test methods, on com.zavilo.GeoClueFalso at the manager's path:
Llamadas (the calls so far, one text each) and Emitir (announce the location
to every client still started).
"""
import argparse
import sys

from gi.repository import Gio, GLib

SERVICIO = "org.freedesktop.GeoClue2"
MANAGER = "/org/freedesktop/GeoClue2/Manager"

NODO_MANAGER = Gio.DBusNodeInfo.new_for_xml("""<node>
 <interface name="org.freedesktop.GeoClue2.Manager">
  <method name="GetClient"><arg name="client" type="o" direction="out"/></method>
  <method name="CreateClient"><arg name="client" type="o" direction="out"/></method>
  <method name="DeleteClient"><arg name="client" type="o" direction="in"/></method>
  <property name="InUse" type="b" access="read"/>
  <property name="AvailableAccuracyLevel" type="u" access="read"/>
 </interface>
 <interface name="com.zavilo.GeoClueFalso">
  <method name="Llamadas"><arg type="as" direction="out"/></method>
  <method name="Emitir"/>
 </interface>
</node>""")

NODO_CLIENTE = Gio.DBusNodeInfo.new_for_xml("""<node>
 <interface name="org.freedesktop.GeoClue2.Client">
  <method name="Start"/>
  <method name="Stop"/>
  <signal name="LocationUpdated"><arg name="old" type="o"/><arg name="new" type="o"/></signal>
  <property name="Location" type="o" access="read"/>
  <property name="DistanceThreshold" type="u" access="readwrite"/>
  <property name="TimeThreshold" type="u" access="readwrite"/>
  <property name="DesktopId" type="s" access="readwrite"/>
  <property name="RequestedAccuracyLevel" type="u" access="readwrite"/>
  <property name="Active" type="b" access="read"/>
 </interface>
</node>""")

NODO_LUGAR = Gio.DBusNodeInfo.new_for_xml("""<node>
 <interface name="org.freedesktop.GeoClue2.Location">
  <property name="Latitude" type="d" access="read"/>
  <property name="Longitude" type="d" access="read"/>
  <property name="Accuracy" type="d" access="read"/>
  <property name="Altitude" type="d" access="read"/>
  <property name="Speed" type="d" access="read"/>
  <property name="Heading" type="d" access="read"/>
  <property name="Description" type="s" access="read"/>
  <property name="Timestamp" type="(tt)" access="read"/>
 </interface>
</node>""")

TIPOS = {"DistanceThreshold": "u", "TimeThreshold": "u", "DesktopId": "s", "RequestedAccuracyLevel": "u",
         "Active": "b", "Location": "o"}


class GeoClueFalso:
    def __init__(self, bus, opciones):
        self.bus = bus
        self.opciones = opciones
        self.llamadas = []
        self.clientes = {}  # path -> properties
        self.registros = {}
        self.siguiente = 0
        self.lugar = None
        bus.register_object(MANAGER, NODO_MANAGER.interfaces[0], self.en_manager, self.leer_manager, None)
        bus.register_object(MANAGER, NODO_MANAGER.interfaces[1], self.en_manager, None, None)

    def leer_manager(self, _bus, _remitente, _ruta, _interfaz, nombre):
        return GLib.Variant("b", False) if nombre == "InUse" else GLib.Variant("u", 8)

    def en_manager(self, _bus, _remitente, _ruta, _interfaz, metodo, parametros, invocacion):
        if metodo == "Llamadas":
            invocacion.return_value(GLib.Variant("(as)", (self.llamadas,)))
            return
        if metodo == "Emitir":
            for ruta, cliente in self.clientes.items():
                if cliente["Active"]:
                    self.anunciar(ruta)
            invocacion.return_value(None)
            return
        self.llamadas.append(metodo)
        if metodo in ("GetClient", "CreateClient"):
            invocacion.return_value(GLib.Variant("(o)", (self.nuevo_cliente(),)))
        elif metodo == "DeleteClient":
            ruta = parametros.unpack()[0]
            self.llamadas[-1] = "DeleteClient " + ruta
            if ruta in self.registros:
                self.bus.unregister_object(self.registros.pop(ruta))
                del self.clientes[ruta]
            invocacion.return_value(None)

    def nuevo_cliente(self):
        self.siguiente += 1
        ruta = "/org/freedesktop/GeoClue2/Client/%d" % self.siguiente
        self.clientes[ruta] = {"Location": "/", "DistanceThreshold": 0, "TimeThreshold": 0, "DesktopId": "",
                               "RequestedAccuracyLevel": 0, "Active": False}
        self.registros[ruta] = self.bus.register_object(ruta, NODO_CLIENTE.interfaces[0], self.en_cliente,
                                                        self.leer_cliente, self.poner_cliente)
        return ruta

    def leer_cliente(self, _bus, _remitente, ruta, _interfaz, nombre):
        return GLib.Variant(TIPOS[nombre], self.clientes[ruta][nombre])

    def poner_cliente(self, _bus, _remitente, ruta, _interfaz, nombre, valor):
        self.clientes[ruta][nombre] = valor.unpack()
        self.llamadas.append("Set %s %s" % (nombre, valor.unpack()))
        return True

    def en_cliente(self, _bus, _remitente, ruta, _interfaz, metodo, _parametros, invocacion):
        self.llamadas.append(metodo + " " + ruta)
        cliente = self.clientes[ruta]
        if metodo == "Stop":
            cliente["Active"] = False
            invocacion.return_value(None)
            return
        if not cliente["DesktopId"] or self.opciones.responder == "negar":
            invocacion.return_dbus_error("org.freedesktop.DBus.Error.AccessDenied",
                                         "'%s' disallowed by user" % cliente["DesktopId"])
            return
        cliente["Active"] = True
        invocacion.return_value(None)
        if self.opciones.responder == "fija":
            self.anunciar(ruta)

    def anunciar(self, ruta):
        if self.lugar is None:
            self.lugar = "/org/freedesktop/GeoClue2/Location/1"
            o = self.opciones
            valores = {"Latitude": GLib.Variant("d", o.lat), "Longitude": GLib.Variant("d", o.lng),
                       "Accuracy": GLib.Variant("d", o.precision), "Altitude": GLib.Variant("d", -1.7976931348623157e308),
                       "Speed": GLib.Variant("d", -1.0), "Heading": GLib.Variant("d", -1.0),
                       "Description": GLib.Variant("s", ""), "Timestamp": GLib.Variant("(tt)", (1766000000, 0))}
            self.bus.register_object(self.lugar, NODO_LUGAR.interfaces[0], None,
                                     lambda _b, _r, _p, _i, nombre: valores[nombre], None)
        anterior = self.clientes[ruta]["Location"]
        self.clientes[ruta]["Location"] = self.lugar
        self.bus.emit_signal(None, ruta, "org.freedesktop.GeoClue2.Client", "LocationUpdated",
                             GLib.Variant("(oo)", (anterior, self.lugar)))


def main():
    argumentos = argparse.ArgumentParser()
    argumentos.add_argument("--bus", required=True)
    argumentos.add_argument("--responder", choices=["fija", "negar", "callar"], default="fija")
    argumentos.add_argument("--lat", type=float, default=-34.6037)
    argumentos.add_argument("--lng", type=float, default=-58.3816)
    argumentos.add_argument("--precision", type=float, default=35.0)
    opciones = argumentos.parse_args()
    bus = Gio.DBusConnection.new_for_address_sync(
        opciones.bus, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    bus.set_exit_on_close(True)
    falso = GeoClueFalso(bus, opciones)
    bucle = GLib.MainLoop()
    Gio.bus_own_name_on_connection(bus, SERVICIO, Gio.BusNameOwnerFlags.NONE, None, lambda *_: bucle.quit())
    bucle.run()
    del falso
    return 0


if __name__ == "__main__":
    sys.exit(main())
