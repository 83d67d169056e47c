/*
 * Builds the message bodies that carry structured data: contact, poll, event and location. Each
 * exported function installs the shared styles, then assembles a tree from the row, column and
 * label pieces, asking the presentation helpers for texts, colours of state and the controls that
 * apply. The small builders in the unnamed namespace supply dividers, icons, buttons, faces and
 * poll options to those functions. Taps leave through the callbacks in the actions object, which
 * the lambdas here copy, so a click does not depend on that object still being alive. A poll or
 * event footer is placed inside the body, above the divider that opens the button area.
 */
#include "features/workspace/presentation/widgets/contenidos/cuerpos_estructurados.h"

#include <gtkmm/button.h>
#include <gtkmm/fixed.h>
#include <gtkmm/image.h>
#include <gtkmm/levelbar.h>

#include <algorithm>
#include <cmath>

#include "core/config/api_config.h"
#include "features/workspace/presentation/contenidos/estructurados.h"
#include "features/workspace/presentation/contenidos/tarjetas.h"
#include "features/workspace/presentation/widgets/contenidos/mapa_de_ubicacion.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"

namespace zavilo {

using namespace contenidos;

namespace {

// An empty row asked to be one pixel high; the -1 leaves its width to the column, so the style
// class has a line to paint.
Gtk::Widget& divisor() {
  auto& linea = fila(0);
  linea.get_style_context()->add_class("zc-divisor");
  linea.set_size_request(-1, 1);
  return linea;
}

// The pixel size overrides the toolbar size passed with the icon name, so tamano alone decides how
// large the icon is drawn.
Gtk::Image& icono(const char* nombre, int tamano) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(nombre, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  imagen->set_pixel_size(tamano);
  return *imagen;
}

// A full-width text button with an optional icon.
Gtk::Button& botonAncho(const std::string& texto, const char* nombreDeIcono, const std::string& clave,
                        std::function<void()> accion, bool habilitado = true) {
  auto* boton = Gtk::make_managed<Gtk::Button>(texto);
  // The key becomes the widget name, which lets one button be found among several with the same
  // look.
  boton->set_name(clave);
  boton->get_style_context()->add_class("zc-boton-ancho");
  if (nombreDeIcono) {
    // GTK may hide button images according to the desktop settings, so the image is forced to show
    // whenever an icon was asked for.
    boton->set_image(icono(nombreDeIcono, 18));
    boton->set_always_show_image(true);
  }
  boton->set_sensitive(habilitado);
  // An empty accion is left unconnected, because calling an empty std::function on a click would
  // throw.
  if (accion) boton->signal_clicked().connect(std::move(accion));
  return *boton;
}

// Overlapping faces, each `paso` further right than the one before.
Gtk::Widget& caritas(const AccionesDeContenido& acciones, const std::vector<std::pair<std::string, std::string>>& gente,
                     const std::vector<std::optional<std::string>>& fotos, int radio, int paso, const char* prefijo) {
  // gente holds pairs of user id and name, and fotos runs parallel to it: entry i of both
  // describes the same person, so fotos must be at least as long as gente.
  auto* fijo = Gtk::make_managed<Gtk::Fixed>();
  for (std::size_t i = 0; i < gente.size(); ++i) {
    // An empty name is replaced by "?" so the avatar has a text to work with; the user id goes
    // into the widget's key after the prefix.
    auto& cara = avatarDe(acciones, gente[i].second.empty() ? "?" : gente[i].second, fotos[i], radio,
                          std::string(prefijo) + gente[i].first);
    // The position is the index times paso: with a paso of 12 the faces start at 0, 12 and 24.
    fijo->put(cara, static_cast<int>(i) * paso, 0);
  }
  return *fijo;
}

// One poll option: a top row with mark, text, faces and count, and under it a bar with the
// option's share. The whole column is wrapped in one tappable zone, so a tap on any of these parts
// counts as a tap on the option.
Gtk::Widget& filaDeOpcion(const Encuesta& e, const OpcionDeEncuesta& o, const AccionesDeContenido& acciones,
                          bool tocable) {
  // The user's own choice is looked up by option id, not by text or position, and a poll may list
  // several ids in myVotes.
  const bool elegida = std::find(e.myVotes.begin(), e.myVotes.end(), o.id) != e.myVotes.end();
  auto& col = columna(6);
  col.set_margin_top(6);
  col.set_margin_bottom(6);
  auto& arriba = fila(8);
  arriba.pack_start(icono(elegida ? "emblem-ok-symbolic" : "radio-symbolic", 22), false, false);
  arriba.pack_start(rotulo(o.text, {"zc-texto"}, 3), true, true);
  if (!o.voters.empty()) {
    // Both lists are filled in the same loop to keep the matching indexes that caritas needs.
    std::vector<std::pair<std::string, std::string>> gente;
    std::vector<std::optional<std::string>> fotos;
    for (const auto& v : caritasDeOpcion(o)) {
      gente.emplace_back(v.userId, v.name);
      fotos.push_back(ApiConfig::mediaUrl(v.avatarUrl));
    }
    arriba.pack_start(caritas(acciones, gente, fotos, 9, 12, "encuesta-votante-"), false, false);
  }
  auto& cuenta = rotulo(std::to_string(o.count), {"zc-detalle"});
  cuenta.set_name("encuesta-votos-" + o.id);
  arriba.pack_start(cuenta, false, false);
  col.pack_start(arriba, false, false);
  auto* barra = Gtk::make_managed<Gtk::LevelBar>();
  barra->set_name("encuesta-barra-" + o.id);
  // The bar runs from 0 to 1, so the option's part has to be a fraction and not a percentage.
  barra->set_min_value(0);
  barra->set_max_value(1);
  barra->set_value(parteDeOpcion(e, o));
  // 30 is the 22 of the icon plus the 8 given to the row above, which starts the bar under the
  // option's text.
  barra->set_margin_start(30);
  barra->set_size_request(-1, 6);
  col.pack_start(*barra, false, false);
  std::function<void()> votar;
  // The id is copied because the option belongs to the message and the click comes later. When the
  // option is not tappable, votar stays empty and the zone receives no action.
  if (tocable) votar = [accion = acciones.onVotar, id = o.id] { accion(id); };
  auto& zona = zonaTocable(col, "encuesta-opcion-" + o.id, etiquetaDeOpcion(e, o), std::move(votar));
  // The false adds the selected state to the flags already set instead of replacing them.
  if (elegida) zona.set_state_flags(Gtk::STATE_FLAG_SELECTED, false);
  return zona;
}

}  // namespace

// The same callback is copied into three buttons, each with its own answer. This function is
// exported and can be used outside the event card, which is why it installs the styles itself.
Gtk::Widget& filaDeRespuestas(std::optional<RespuestaDeAsistencia> actual,
                              const std::function<std::string(RespuestaDeAsistencia)>& clave,
                              std::function<void(RespuestaDeAsistencia)> alResponder) {
  instalarEstiloDeContenidos();
  auto& respuestas = fila(0);
  respuestas.set_homogeneous(true);
  for (const RespuestaDeAsistencia r : {RespuestaDeAsistencia::voy, RespuestaDeAsistencia::noVoy,
                                        RespuestaDeAsistencia::talVez}) {
    // An empty optional equals none of the three answers, so without a reply no button is marked.
    const bool elegida = actual == r;
    auto* boton = Gtk::make_managed<Gtk::Button>(std::string(label(r)));
    boton->set_name(clave(r));
    boton->get_style_context()->add_class("zc-respuesta");
    boton->set_size_request(-1, 44);
    if (elegida) {
      boton->get_style_context()->add_class("zc-elegida");
      boton->set_image(icono("object-select-symbolic", 16));
      boton->set_always_show_image(true);
      // The buttons are plain ones, not toggles, so the checked state is set by hand for the theme
      // to show; false keeps the other flags.
      boton->set_state_flags(Gtk::STATE_FLAG_CHECKED, false);
    }
    // An empty callback makes the three buttons insensitive, and the next step then connects
    // nothing.
    boton->set_sensitive(static_cast<bool>(alResponder));
    // The chosen answer can be sent again.
    if (alResponder) boton->signal_clicked().connect([alResponder, r] { alResponder(r); });
    respuestas.pack_start(*boton, true, true);
  }
  return respuestas;
}

Gtk::Widget& burbujaDeContacto(const ContactoCompartido& c, double ancho, const AccionesDeContenido& acciones) {
  instalarEstiloDeContenidos();
  auto& cuerpo = columna(0);
  cuerpo.set_name("burbuja-de-contacto");
  // The width arrives as a double and is truncated: 280.6 asks for 280 pixels. The height is left
  // to the contents.
  cuerpo.set_size_request(static_cast<int>(ancho), -1);
  auto& arriba = fila(12);
  arriba.set_margin_top(4);
  arriba.set_margin_bottom(4);
  arriba.pack_start(avatarDe(acciones, c.name, ApiConfig::mediaUrl(c.avatarUrl), 22, "contacto-foto"), false, false);
  auto& textos = columna(0);
  textos.set_valign(Gtk::ALIGN_CENTER);
  textos.pack_start(rotulo(c.name, {"zc-titulo"}), false, false);
  // The detail line is optional; without one the name stands alone, centred against the avatar.
  if (auto detalle = c.detalle()) textos.pack_start(rotulo(*detalle, {"zc-detalle"}), false, false);
  arriba.pack_start(textos, true, true);
  // The data zone gets a null action: it carries the accessible label, while writing to the
  // contact is left to the button below.
  cuerpo.pack_start(zonaTocable(arriba, "contacto-datos", etiquetaDeContacto(c), nullptr), false, false);
  // The divider belongs to the button, so both are left out together when the contact cannot be
  // written to.
  if (c.sePuedeEscribir()) {
    cuerpo.pack_start(divisor(), false, false, 2);
    cuerpo.pack_start(botonAncho("Enviar mensaje", nullptr, "contacto-enviar-mensaje", acciones.onEscribirle),
                      false, false);
  }
  return cuerpo;
}

Gtk::Widget& burbujaDeEncuesta(const Encuesta& e, bool, Gtk::Widget* pie, double ancho,
                               const AccionesDeContenido& acciones, bool votar) {
  instalarEstiloDeContenidos();
  Clock& reloj = acciones.relojOSistema();
  // The closed state is worked out once and decides both the icon and whether options can be
  // tapped; the status text uses the same clock.
  const bool cerrada = e.cerrada(reloj);
  auto& cuerpo = columna(2);
  cuerpo.set_name("burbuja-de-encuesta");
  cuerpo.set_size_request(static_cast<int>(ancho), -1);
  cuerpo.pack_start(rotulo(e.question, {"zc-negrita"}, 4), false, false);
  auto& estado = fila(4);
  estado.pack_start(icono(cerrada ? "changes-prevent-symbolic" : "object-select-symbolic", 16), false, false);
  auto& texto = rotulo(estadoDeEncuesta(e, reloj), {"zc-apagado"});
  texto.set_name("encuesta-estado");
  estado.pack_start(texto, true, true);
  cuerpo.pack_start(estado, false, false);
  // Voting needs three things at once: the caller allows it, the poll is open and a callback
  // exists. filaDeOpcion relies on the last one, since it calls onVotar without testing it.
  const bool tocable = votar && !cerrada && static_cast<bool>(acciones.onVotar);
  for (const auto& opcion : e.options) cuerpo.pack_start(filaDeOpcion(e, opcion, acciones, tocable), false, false);
  if (pie) {
    pie->set_halign(Gtk::ALIGN_END);
    cuerpo.pack_start(*pie, false, false);
  }
  cuerpo.pack_start(divisor(), false, false, 2);
  // Outside the tocable condition on purpose of use: the votes can be consulted in a closed poll
  // too.
  cuerpo.pack_start(botonAncho("Ver votos", nullptr, "encuesta-ver-votos", acciones.onVerVotos), false, false);
  return cuerpo;
}

Gtk::Widget& burbujaDeEvento(const Evento& e, bool propio, bool habilitado, Gtk::Widget* pie, double ancho,
                             const AccionesDeContenido& acciones) {
  instalarEstiloDeContenidos();
  Clock& reloj = acciones.relojOSistema();
  auto& cuerpo = columna(0);
  cuerpo.set_name("burbuja-de-evento");
  cuerpo.set_size_request(static_cast<int>(ancho), -1);
  auto& tarjeta = fila(12);
  auto& circulo = icono(e.cancelled ? "action-unavailable-symbolic" : "x-office-calendar-symbolic", 22);
  circulo.set_size_request(44, 44);
  circulo.set_valign(Gtk::ALIGN_START);
  tarjeta.pack_start(circulo, false, false);
  auto& textos = columna(2);
  auto& titulo = rotulo(e.title, {"zc-titulo"}, 2);
  if (e.cancelled) titulo.get_style_context()->add_class("zc-cancelado");
  textos.pack_start(titulo, false, false);
  auto& fecha = rotulo(fechaConEstado(e, reloj), {"zc-detalle"}, 2);
  fecha.set_name("evento-fecha");
  if (e.cancelled) fecha.get_style_context()->add_class("zc-fecha-cancelada");
  textos.pack_start(fecha, false, false);
  // The attendance line needs attendance data and an event that still stands; a cancelled one
  // shows just its title and date.
  if (e.attendance && !e.cancelled) {
    auto& linea = fila(8);
    linea.set_margin_top(8);
    if (!e.attendance->going.empty()) {
      std::vector<std::pair<std::string, std::string>> gente;
      std::vector<std::optional<std::string>> fotos;
      // At most three faces are shown: with five people going, indexes 0 to 2 are taken and placed
      // at 0, 14 and 28. The text beside them is built from the full attendance.
      for (std::size_t i = 0; i < std::min<std::size_t>(3, e.attendance->going.size()); ++i) {
        gente.emplace_back(e.attendance->going[i].userId, e.attendance->going[i].name);
        fotos.push_back(ApiConfig::mediaUrl(e.attendance->going[i].avatarUrl));
      }
      auto& grupo = caritas(acciones, gente, fotos, 10, 14, "evento-carita-");
      grupo.set_name("evento-caritas");
      linea.pack_start(grupo, false, false);
    }
    auto& van = rotulo(textoDeQuienesVan(*e.attendance), {"zc-detalle"});
    van.set_name("evento-resumen-asistencia");
    linea.pack_start(van, true, true);
    textos.pack_start(linea, false, false);
  }
  tarjeta.pack_start(textos, true, true);
  std::function<void()> ver;
  // Tapping the card asks to see the attendance. Without a callback ver stays empty, and the card
  // is still built.
  if (acciones.onAccionDeEvento) ver = [a = acciones.onAccionDeEvento] { a(AccionDeEvento::verAsistencia); };
  cuerpo.pack_start(zonaTocable(tarjeta, "evento-tarjeta", etiquetaDeEvento(e, reloj), std::move(ver)), false, false);
  if (pie) {
    pie->set_halign(Gtk::ALIGN_END);
    cuerpo.pack_start(*pie, false, false);
  }
  const auto control = controlDeEvento(e, propio, habilitado, reloj);
  // Returning here, before the divider, keeps a line with nothing under it from closing the card.
  if (control == ControlDeEvento::ninguno) return cuerpo;
  cuerpo.pack_start(divisor(), false, false, 4);
  // Turns an event action into a click handler. The handler tests its own copy of the callback, so
  // it does nothing when there is none.
  auto accion = [a = acciones.onAccionDeEvento](AccionDeEvento cual) {
    return std::function<void()>([a, cual] {
      if (a) a(cual);
    });
  };
  switch (control) {
    case ControlDeEvento::agregarAlCalendario:
      // This button has its own callback, apart from the event actions, and habilitado does not
      // affect it.
      cuerpo.pack_start(botonAncho("Agregar a mi calendario", "x-office-calendar-symbolic",
                                   "evento-agregar-calendario", acciones.onAgregarAlCalendario),
                        false, false);
      break;
    case ControlDeEvento::editar:
      cuerpo.pack_start(botonAncho("Editar evento", "document-edit-symbolic", "evento-editar",
                                   accion(AccionDeEvento::editar), habilitado),
                        false, false);
      break;
    case ControlDeEvento::respuestas: {
      std::function<void(RespuestaDeAsistencia)> responder;
      // Answers are enabled only with both permission and a callback; otherwise responder stays
      // empty and filaDeRespuestas disables its buttons.
      if (habilitado && acciones.onAccionDeEvento)
        responder = [a = acciones.onAccionDeEvento](RespuestaDeAsistencia r) { a(accionDeRespuesta(r)); };
      // This case needs attendance to be present, because the current answer is read straight from
      // it.
      cuerpo.pack_start(filaDeRespuestas(e.attendance->mine, claveDeRespuesta, std::move(responder)), false, false);
      break;
    }
    case ControlDeEvento::ninguno: break;
  }
  return cuerpo;
}

Gtk::Widget& burbujaDeUbicacion(const Ubicacion& u, double ancho, const AccionesDeContenido& acciones) {
  instalarEstiloDeContenidos();
  auto& cuerpo = columna(0);
  cuerpo.set_size_request(static_cast<int>(ancho), -1);
  // The map takes the same truncated width as the body and a fixed height of 140; the tile store
  // is handed on, and a null one makes the map use the application's.
  auto* mapa = Gtk::make_managed<MapaDeUbicacion>(u, static_cast<int>(ancho), 140, acciones.teselas);
  cuerpo.pack_start(*mapa, false, false);
  auto& datos = fila(8);
  datos.set_margin_top(8);
  datos.set_margin_bottom(8);
  auto& pin = icono("mark-location-symbolic", 22);
  pin.set_valign(Gtk::ALIGN_START);
  datos.pack_start(pin, false, false);
  auto& textos = columna(0);
  textos.pack_start(rotulo(tituloDeUbicacion(u), {"zc-titulo"}, 2), false, false);
  textos.pack_start(rotulo(detalleDeUbicacion(u), {"zc-detalle"}), false, false);
  datos.pack_start(textos, true, true);
  cuerpo.pack_start(datos, false, false);
  // The zone wraps map and texts together, so the returned widget is the zone and not the column.
  return zonaTocable(cuerpo, "tarjeta-de-ubicacion", etiquetaDeUbicacion(u), acciones.onAbrirUbicacion);
}

}  // namespace zavilo
