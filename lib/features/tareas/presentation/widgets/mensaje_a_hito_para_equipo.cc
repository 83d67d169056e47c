/*
 * Fills the part of the task sheet that says who a request is for, the box that sums it up, and
 * the quote of the message it came from. What is chosen and which list is open live in the sheet
 * state's EleccionDeEquipo; the widgets are built from it and hold no choice themselves. A click
 * changes that object first and then calls cambio, so whoever supplies cambio has to fill the
 * section again for the change to be seen. The fill functions append to the box they are given and
 * do not clear it.
 */
#include "features/tareas/presentation/widgets/mensaje_a_hito_para_equipo.h"

#include <glibmm/markup.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/utils/utf16.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_piezas.h"

namespace zavilo::hoja_de_hito {
namespace {

// The most a list takes before it scrolls. By the 48 pixels a row that listaDesplegada reckons
// with, 168 is three and a half rows and 220 a little over four and a half.
int altoDeLista(bool compacta) { return compacta ? 168 : 220; }

// Two teams "A" and "B" give "A, B". No teams give an empty string, which filaConMarca treats as
// no detail, so the row has no second line.
std::string nombresDe(const std::vector<EquipoDestino>& equipos) {
  std::string nombres;
  for (const EquipoDestino& e : equipos) nombres += (nombres.empty() ? "" : ", ") + e.nombre;
  return nombres;
}

// Builds the person's selector, its list when open, and then a choice of team for a person who
// belongs to several. The team is a choice apart from the person, which is why the selector's
// detail and the chips below read eleccion.equipo().
void paraUnaPersona(Gtk::Box& caja, const Contexto& c, EleccionDeEquipo& eleccion) {
  caja.pack_start(etiqueta("Persona", c.compacta), Gtk::PACK_SHRINK);
  const auto& persona = eleccion.persona();
  std::optional<std::string> detalle;
  // The detail needs both a person and a team; with a person alone the selector shows just the
  // name.
  if (persona && eleccion.equipo()) detalle = "de " + eleccion.equipo()->nombre;
  caja.pack_start(selector({.icono = "avatar-default-symbolic",
                            .texto = persona ? persona->nombre : "Elegí a alguien",
                            .detalle = detalle,
                            .abierto = eleccion.verPersonas(),
                            .compacta = c.compacta,
                            .clave = "tarea-persona-selector"},
                           [&eleccion, cambio = c.cambio] {
                             // The handler holds eleccion by reference, so the sheet's state must
                             // outlive these buttons. The callback cambio is copied instead, as
                             // the Contexto need not last beyond the fill.
                             eleccion.alternarVerPersonas();
                             cambio();
                           }),
                  Gtk::PACK_SHRINK);
  if (eleccion.verPersonas()) {
    auto& filas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    const auto personas = eleccion.personas();
    // With nobody to list, the notice takes the place of the rows, so the open list is not an
    // empty frame.
    if (personas.empty()) {
      auto& aviso = *Gtk::make_managed<Gtk::Label>("Estos equipos todavía no tienen integrantes.");
      aviso.set_xalign(0);
      aviso.get_style_context()->add_class("hito-ayuda");
      filas.pack_start(aviso, Gtk::PACK_SHRINK);
    }
    for (const PersonaDeEquipo& p : personas) {
      filas.pack_start(filaConMarca({.nombre = p.nombre,
                                     .detalle = nombresDe(eleccion.equiposDe(p)),
                                     .elegida = persona && persona->userId == p.userId,
                                     .clave = "tarea-persona-" + p.userId},
                                    [&eleccion, p, cambio = c.cambio] {
                                      // The handler has its own copy of the person, because
                                      // personas is a local that is gone by the time of the click.
                                      eleccion.elegirPersona(p);
                                      cambio();
                                    }),
                       Gtk::PACK_SHRINK);
    }
    caja.pack_start(listaDesplegada(filas, altoDeLista(c.compacta), "tarea-persona-lista", "Personas"), Gtk::PACK_SHRINK);
  }
  if (!persona) return;
  const auto suyos = eleccion.equiposDe(*persona);
  // With no team or one there is nothing to ask; the question appears from two teams on.
  if (suyos.size() < 2) return;
  auto& cual = etiqueta("¿En qué equipo?", c.compacta);
  if (!c.compacta) cual.set_margin_top(12);
  caja.pack_start(cual, Gtk::PACK_SHRINK);
  Gtk::FlowBox& chips = filaDeOpciones(c.compacta);
  for (const EquipoDestino& e : suyos) {
    // Teams are compared by id, so two with the same name are not both marked as chosen.
    chips.add(opcion({.texto = e.nombre,
                      .elegida = eleccion.equipo() && eleccion.equipo()->id == e.id,
                      .nombre = "tarea-persona-equipo-" + e.id,
                      .compacta = c.compacta},
                     [&eleccion, e, cambio = c.cambio] {
                       eleccion.elegirEquipo(e);
                       cambio();
                     }));
  }
  caja.pack_start(chips, Gtk::PACK_SHRINK);
}

// Builds the team's selector and, when open, the list of the request's teams. The colour square,
// the name and the "sin asignar" detail depend on a team being chosen; until then the selector
// shows its prompt.
void paraUnEquipo(Gtk::Box& caja, const Contexto& c, EleccionDeEquipo& eleccion) {
  caja.pack_start(etiqueta("Equipo", c.compacta), Gtk::PACK_SHRINK);
  const auto& equipo = eleccion.equipo();
  // The lock needs a team as well as the flag. A request marked as fixed but with no team yet
  // keeps a working selector, since otherwise no team could be picked here.
  const bool fijo = eleccion.pedido().equipoFijo && equipo;
  caja.pack_start(selector({.colorDeCuadro = equipo ? equipo->color : "",
                            .texto = equipo ? equipo->nombre : "Elegí un equipo",
                            .detalle = equipo ? std::optional<std::string>("sin asignar") : std::nullopt,
                            .abierto = eleccion.verEquipos(),
                            .bloqueado = fijo,
                            .compacta = c.compacta,
                            .clave = "tarea-equipo-selector"},
                           [&eleccion, cambio = c.cambio] {
                             eleccion.alternarVerEquipos();
                             cambio();
                           }),
                  Gtk::PACK_SHRINK);
  // A locked selector shows no list, even if the state says the list is open.
  if (!eleccion.verEquipos() || fijo) return;
  auto& filas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (const EquipoDestino& e : eleccion.pedido().equipos) {
    filas.pack_start(filaConMarca({.nombre = e.nombre,
                                   .detalle = e.esMio ? std::optional<std::string>("Tu equipo") : std::nullopt,
                                   .colorDeCuadro = e.color,
                                   .elegida = equipo && equipo->id == e.id,
                                   .clave = "tarea-equipo-" + e.id},
                                  [&eleccion, e, cambio = c.cambio] {
                                    eleccion.elegirEquipo(e);
                                    cambio();
                                  }),
                     Gtk::PACK_SHRINK);
  }
  caja.pack_start(listaDesplegada(filas, altoDeLista(c.compacta), "tarea-equipo-lista", "Equipos"), Gtk::PACK_SHRINK);
}

// One line of the summary: a mark that keeps its size, and a text that takes the rest of the width
// and wraps.
Gtk::Widget& renglon(Gtk::Widget& marca, const std::string& texto) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_margin_top(3);
  fila.set_margin_bottom(3);
  fila.pack_start(marca, Gtk::PACK_SHRINK);
  auto& label = *Gtk::make_managed<Gtk::Label>(texto);
  label.set_xalign(0);
  label.set_line_wrap(true);
  fila.pack_start(label, Gtk::PACK_EXPAND_WIDGET);
  return fila;
}

Gtk::Widget& icono(const char* nombre) {
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name(nombre, Gtk::ICON_SIZE_BUTTON);
  imagen.set_pixel_size(16);
  imagen.get_style_context()->add_class("hito-marca");
  return imagen;
}

}  // namespace

// The state must hold a team choice, as equipo() is dereferenced without a check. Both chips read
// the same flag, so one of the two is marked at any time, and that flag also decides which of the
// two forms follows.
void llenarPara(Gtk::Box& caja, const Contexto& c) {
  auto& eleccion = *c.estado.equipo();
  Gtk::FlowBox& modo = filaDeOpciones(c.compacta);
  modo.add(opcion({.texto = "Un equipo",
                   .icono = "system-users-symbolic",
                   .elegida = !eleccion.paraPersona(),
                   .nombre = "tarea-para-equipo",
                   .compacta = c.compacta},
                  [&eleccion, cambio = c.cambio] {
                    // Pressing the chip that is already chosen sets the same value again and still
                    // calls cambio.
                    eleccion.ponerParaPersona(false);
                    cambio();
                  }));
  modo.add(opcion({.texto = "Una persona",
                   .icono = "avatar-default-symbolic",
                   .elegida = eleccion.paraPersona(),
                   .nombre = "tarea-para-persona",
                   .compacta = c.compacta},
                  [&eleccion, cambio = c.cambio] {
                    eleccion.ponerParaPersona(true);
                    cambio();
                  }));
  if (!c.compacta) modo.set_margin_bottom(12);
  caja.pack_start(modo, Gtk::PACK_SHRINK);
  if (eleccion.paraPersona()) paraUnaPersona(caja, c, eleccion);
  else paraUnEquipo(caja, c, eleccion);
}

// Adds the lines of the summary in a fixed order: where the request comes from, the link to the
// quoted message, the assignment and the notice. The assignment line is there in every case; the
// other three appear when the choice has something for them. The state must hold a team choice
// here too.
void llenarResumen(Gtk::Box& caja, const EstadoDeMensajeAHito& estado, bool compacta) {
  const EleccionDeEquipo& eleccion = *estado.equipo();
  caja.set_name("tarea-que-queda");
  caja.get_style_context()->add_class("hito-resumen");
  caja.set_border_width(compacta ? 8 : 12);
  if (const auto desde = eleccion.desdeVisible()) {
    auto& pastilla = *Gtk::make_managed<Gtk::Label>(desde->nombre);
    pastilla.get_style_context()->add_class("hito-opcion");
    caja.pack_start(renglon(pastilla, "queda guardado de dónde salió"), Gtk::PACK_SHRINK);
  }
  if (eleccion.pedido().citado)
    caja.pack_start(renglon(icono("insert-link-symbolic"), "la tarea enlaza a este mensaje"), Gtk::PACK_SHRINK);
  caja.pack_start(renglon(icono("document-open-recent-symbolic"), eleccion.lineaDeAsignacion()), Gtk::PACK_SHRINK);
  if (const auto aviso = eleccion.lineaDeAviso())
    caja.pack_start(renglon(icono("chat-message-new-symbolic"), *aviso), Gtk::PACK_SHRINK);
}

Gtk::Widget& mensajeCitado(const MensajeCitado& citado) {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  caja.set_name("tarea-mensaje-citado");
  caja.get_style_context()->add_class("hito-cita");
  std::string partes;
  if (!citado.chat.empty()) partes = "en " + citado.chat;
  // Chat "Ventas" and time "10:30" give "en Ventas · 10:30". A time alone gives "10:30", with no
  // separator before it, and a chat alone gives "en Ventas".
  if (!citado.hora.empty()) partes += (partes.empty() ? "" : " · ") + citado.hora;
  auto& de = *Gtk::make_managed<Gtk::Label>();
  de.set_xalign(0);
  // The label parses markup for the bold name, so the sender and the place are escaped first. A
  // name such as "A & B" would otherwise make the markup invalid, and the label would not show it.
  de.set_markup("<b>" + Glib::Markup::escape_text(citado.sender).raw() + "</b> " +
                Glib::Markup::escape_text(partes).raw());
  de.get_style_context()->add_class("hito-cita-de");
  caja.pack_start(de, Gtk::PACK_SHRINK);
  // A message of blanks alone counts as having no text, and the quote is then just its heading
  // line.
  const std::string texto(trim(citado.texto));
  if (!texto.empty()) {
    auto& cuerpo = *Gtk::make_managed<Gtk::Label>(texto);
    cuerpo.set_xalign(0);
    cuerpo.set_line_wrap(true);
    // The limit of three lines takes effect because the label both wraps and ellipsizes; GTK
    // ignores it if either is missing.
    cuerpo.set_lines(3);
    cuerpo.set_ellipsize(Pango::ELLIPSIZE_END);
    cuerpo.get_style_context()->add_class("hito-cita-texto");
    caja.pack_start(cuerpo, Gtk::PACK_SHRINK);
  }
  caja.show_all();
  return caja;
}

}  // namespace zavilo::hoja_de_hito
